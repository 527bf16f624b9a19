// The library loaded, used for a whole job and unloaded many times in one process, as a host that
// opens and closes its plug-ins does. Run under LeakSanitizer: whatever a cycle leaves behind
// (collators, locale data, the dictionary) is reported at exit. The test links nothing of ours,
// so the libraries the plug-in brings are unloaded with it, as in a host that does not use them.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

#pragma pack(push, 1)
struct TResultRecord {
  const char16_t* Word;
  std::int32_t SegmentId;
  const void* Detail;
  std::int16_t Detail0;
  std::int32_t Detail1;
  std::int32_t Detail2;
};
#pragma pack(pop)

template <typename F>
F Symbol(void* handle, const char* name) {
  void* s = dlsym(handle, name);
  EXPECT_NE(s, nullptr) << name;
  return reinterpret_cast<F>(s);
}

}  // namespace

TEST(Unload, EveryCycleReleasesWhatItTook) {
  const std::string scratch = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                              "/unload-test-" + std::to_string(getpid());
  ASSERT_EQ(system(("mkdir -p '" + scratch + "'").c_str()), 0);
  setenv("TMPDIR", scratch.c_str(), 1);
  for (int cycle = 0; cycle < 6; ++cycle) {
    void* handle = dlopen(KORVO_PLUGIN, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto begin = Symbol<void (*)(std::int32_t, std::int32_t)>(handle, "ProcessBegin");
    auto segment =
        Symbol<std::int32_t (*)(std::int32_t, const char*, const char*, const char16_t*,
                                const char16_t*, std::int32_t)>(handle, "ProcessSegment");
    auto first = Symbol<const TResultRecord* (*)(std::int32_t)>(handle, "GetFirstResult");
    auto next = Symbol<const TResultRecord* (*)(std::int32_t)>(handle, "GetNextResult");
    auto end = Symbol<void (*)(std::int32_t)>(handle, "ProcessEnd");
    begin(1, 0);
    segment(1, nullptr, nullptr, u"", u"Qwerzx blorfik čšž Ärger 1.500", 1);
    int results = 0;
    for (const TResultRecord* r = first(1); r != nullptr; r = next(1)) ++results;
    EXPECT_GT(results, 0) << "cycle " << cycle;
    end(1);
    ASSERT_EQ(dlclose(handle), 0);
  }
  EXPECT_EQ(system(("rm -rf '" + scratch + "'").c_str()), 0);
}
