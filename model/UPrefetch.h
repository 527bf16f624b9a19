#pragma once

// Asks for the memory at P ahead of its use, for walks that go through memory out of its order.
inline void Prefetch(const void* P) noexcept {
#if defined(__GNUC__)
  if (P != nullptr) __builtin_prefetch(P);
#else
  (void)P;
#endif
}
