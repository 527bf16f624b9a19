#pragma once

// Refinement's work lists: the entries being refined as a linked list of nodes, the frames of the
// nested refinements, and per pass the nodes that pass may still act on.

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "segment/UKeySet.h"
#include "segment/USegment.h"

namespace Norvik::Lang {

struct TNvLRefineState {
  // A node's key is its place in the key order of every set and its index in Nodes: the nodes
  // cut from one entry keep their own starts, so the key is the entry's key plus the start's
  // distance from the entry's, and the next node's key is the key plus the entry's length.
  struct TNode {
    TNvLWord W;
    std::int32_t Key;
  };
  struct TFrame {
    std::int32_t N;             // the frame's own entry, a node
    int Pass;                   // 1 .. 5
    std::int64_t Cursor;        // the key the pass goes on at, -1 at its end
    std::int32_t Open;          // an opening delimiter whose middle part waits to be inserted
    std::int32_t MiddleStart;   // that middle part, inserted after the closing delimiter has
    std::int32_t MiddleLength;  // been refined
    std::int32_t FirstEnd;      // the dispatcher's end over the entry at N as classified
  };

  // Pass 3's findings for the entries that end at a key: positions where no special token
  // starts (Lo > Hi: none yet).
  struct TLeadingSpan {
    std::int32_t Lo = 1;
    std::int32_t Hi = 0;
  };
  // By key: what pass 3 read for the part from there to an entry's end (its character-class
  // flags, and the token that begins it, if any), that end's key and the refinement it was read
  // in (records of earlier refinements are not cleared), so that the part is not classified
  // again when it is cut off.
  struct TFlagsBehind {
    std::int32_t EndKey = -1;
    std::uint32_t Refinement = 0;
    std::int32_t TokenLength = 0;  // 0: no token begins the part
    std::uint16_t Flags = 0;       // character-class flags
    std::uint16_t TokenFlags = 0;
    TNvLWordKind TokenKind = wkWord;
  };

  std::vector<TNode> Nodes;  // by key; only the records at the keys of nodes are kept up
  std::vector<TFrame> Stack;
  std::vector<TLeadingSpan> LeadingAt;  // by key: pass 3's findings for entries ending there
  // The last token found behind a leading break character when an entry was renewed: where it
  // starts and where the entries end that it was found for (-1: none).
  struct TTokenBehind {
    std::int32_t Key = -1;
    std::int32_t EndKey = -1;
  } TokenBehind;
  std::vector<TFlagsBehind> FlagsBehind;
  std::uint32_t Refinement = 0;  // counts the refinements that keep them; 0 marks no record
  bool KeepBehind = false;       // the refinement under way keeps them
  // The classes of parts of two or three units as ClassifyEntry gives them, by the units and
  // the apostrophe option: a run cut into short parts brings the same few back again and again
  // (a reference's "&#", a number's ".1"). One place per key; kept between texts.
  struct TShortClass {
    std::uint64_t Key = 0;  // 0: none
    TNvLWordKind Kind = wkWord;
    std::uint8_t TokenLength = 0;  // where the dispatcher ended, from the part's start
    std::uint16_t Flags = 0;
  };
  std::array<TShortClass, 1024> ShortClasses{};  // a power of two
  static_assert(std::has_single_bit(std::tuple_size_v<decltype(ShortClasses)>));
  // The entries RefineAlone has yet to finish: the node, where the dispatcher ended over it as
  // classified, the passes that may act on it (a bit per pass) and the first pass still to ask.
  struct TAloneWork {
    TNode Node;
    std::int32_t RecognizedEnd;
    unsigned Bits;
    int From;
  };
  std::vector<TAloneWork> AloneWork;
  // By pass: the splittable nodes that the pass has not yet found nothing to do on, as they are.
  std::array<TNvLKeySet, 5> Pending;
  std::vector<std::uint8_t> PendingIn;  // by key: the sets the node is in, a bit per pass
};

}  // namespace Norvik::Lang
