#pragma once

// Work on chunks of a range spread over worker threads, each chunk's result taken on the calling
// thread in chunk order: the output of a job comes out as from one thread, while only a bounded
// window of chunks is ahead of the caller.

#include <cstddef>
#include <functional>

namespace KorvoHost {

// Work(chunk, from, to) runs on some thread for every chunk [from, to) of [0, Count), at most
// Window chunks ahead of the one being taken; Take(chunk, from, to) runs on the calling thread
// for each chunk in order once its work is done. The first exception either throws ends the run
// and is thrown from here. With one thread (or none to be had) everything runs on the caller.
void ParallelChunks(std::size_t count, std::size_t chunkSize, unsigned threads,
                    const std::function<void(std::size_t, std::size_t, std::size_t)>& work,
                    const std::function<void(std::size_t, std::size_t, std::size_t)>& take);

// The chunk slots a caller keeps results in: chunk k uses slot k % WindowSlots(threads).
std::size_t WindowSlots(unsigned threads);

}  // namespace KorvoHost
