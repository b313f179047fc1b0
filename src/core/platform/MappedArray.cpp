#include "platform/MappedArray.h"

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <new>

namespace tilora {

namespace {

std::atomic<std::size_t> g_mapped{0};

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t PageSize() {
  static const std::size_t page = [] {
    const long p = sysconf(_SC_PAGESIZE);
    return p > 0 ? static_cast<std::size_t>(p) : std::size_t{4096};
  }();
  return page;
}

void AdviseHuge([[maybe_unused]] void* p, [[maybe_unused]] std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  if (bytes >= kHugePage) madvise(p, bytes, MADV_HUGEPAGE);
#endif
}

}  // namespace

namespace detail {
void CountMapped(std::ptrdiff_t delta) {
  if (delta >= 0) g_mapped.fetch_add(static_cast<std::size_t>(delta), std::memory_order_relaxed);
  else g_mapped.fetch_sub(static_cast<std::size_t>(-delta), std::memory_order_relaxed);
}
}  // namespace detail

std::size_t MappedBytes() { return g_mapped.load(std::memory_order_relaxed); }

std::size_t TMappedBytes::RoundUp(std::size_t bytes) {
  const std::size_t page = PageSize();
  return (bytes + page - 1) / page * page;
}

void TMappedBytes::Grow(std::size_t bytes) {
  const std::size_t want = RoundUp(bytes);
  if (want <= bytes_) return;
  void* p;
  if (!data_) {
    p = mmap(nullptr, want, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  } else {
    // The kernel moves the page tables; the contents are not copied, and the grown part of an
    // anonymous mapping reads as zero.
    p = mremap(data_, bytes_, want, MREMAP_MAYMOVE);
  }
  if (p == MAP_FAILED) throw std::bad_alloc();
  AdviseHuge(p, want);
  detail::CountMapped(static_cast<std::ptrdiff_t>(want - bytes_));
  data_ = p;
  bytes_ = want;
}

void TMappedBytes::Release() {
  if (!data_) return;
  munmap(data_, bytes_);
  detail::CountMapped(-static_cast<std::ptrdiff_t>(bytes_));
  data_ = nullptr;
  bytes_ = 0;
}

}  // namespace tilora
