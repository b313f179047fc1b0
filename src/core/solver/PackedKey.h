// SPDX-License-Identifier: GPL-3.0-or-later
// A configuration packed into one integer: cell 0 in the most significant field, tile t as t - 1
// and the blank as the largest code. Two packed keys compare as numbers exactly as their NodeKey
// texts compare as unsigned bytes (tiles 1 to 24 before "E"), so the open list's tie-break is
// one integer compare, and equal keys are equal configurations.
//
// Boards of up to 16 cells use four bits a cell in 64 bits; boards of up to 25 cells use five
// bits a cell in 128 bits, stored as two 64-bit halves so that a key needs no 16-byte alignment.
// Larger boards use a row of 64-bit words (TKeyWide), six bits a cell up to 64 cells and seven
// bits beyond, with no field split between two words.
#pragma once

#include <cstdint>

namespace tilora {

__extension__ typedef unsigned __int128 TUint128;

// Spreads every bit of x over the whole word (the keys' hashes end with it).
inline std::uint64_t MixBits(std::uint64_t x) {
  x ^= x >> 32;
  x *= 0xd6e8feb86659fd93ULL;
  x ^= x >> 32;
  x *= 0xd6e8feb86659fd93ULL;
  x ^= x >> 32;
  return x;
}

struct TKey64 {
  using Int = std::uint64_t;
  static constexpr int kBits = 4;
  static constexpr int kMaxCells = 16;
  static constexpr unsigned kBlankCode = 15;
  std::uint64_t v = 0;

  static int Shift(int cell) { return 64 - kBits * (cell + 1); }
  static unsigned Code(std::uint8_t tile) { return tile ? tile - 1u : kBlankCode; }
  static std::uint8_t Tile(unsigned code) { return code == kBlankCode ? 0 : static_cast<std::uint8_t>(code + 1); }
  Int get() const { return v; }
  void set(Int x) { v = x; }
  friend bool operator==(TKey64 a, TKey64 b) { return a.v == b.v; }
  friend bool operator<(TKey64 a, TKey64 b) { return a.v < b.v; }
  bool empty() const { return v == 0; }
  // The configuration's home in a table of 4-slot lines: the tiles in reading order (the
  // blank left out) and the blank's group of four cells choose the line, the blank's place in
  // its group the slot. A move left or right keeps the tiles' order and, within a row of four,
  // the group, so a configuration and its sideways neighbours share a cache line.
  std::uint64_t Hash() const {
    // Only the blank's field has all four bits set (a key without one is spread as it is).
    const std::uint64_t ones = v & (v >> 1) & (v >> 2) & (v >> 3) & 0x1111111111111111ULL;
    const int s = ones ? __builtin_ctzll(ones) : 60;  // the blank's field starts at bit s
    const std::uint64_t below = v & ((std::uint64_t{1} << s) - 1);
    const std::uint64_t above = s + 4 < 64 ? (v >> (s + 4)) << s : 0;
    const unsigned cell = static_cast<unsigned>(60 - s) / 4;
    const std::uint64_t x = MixBits((above | below) ^ (std::uint64_t{cell >> 2} << 62));
    return (x << 2) | (cell & 3);
  }
};

struct TKey128 {
  using Int = TUint128;
  static constexpr int kBits = 5;
  static constexpr int kMaxCells = 25;
  static constexpr unsigned kBlankCode = 31;
  std::uint64_t hi = 0, lo = 0;

  static int Shift(int cell) { return 128 - kBits * (cell + 1); }
  static unsigned Code(std::uint8_t tile) { return tile ? tile - 1u : kBlankCode; }
  static std::uint8_t Tile(unsigned code) { return code == kBlankCode ? 0 : static_cast<std::uint8_t>(code + 1); }
  Int get() const { return (static_cast<TUint128>(hi) << 64) | lo; }
  void set(Int x) {
    hi = static_cast<std::uint64_t>(x >> 64);
    lo = static_cast<std::uint64_t>(x);
  }
  friend bool operator==(TKey128 a, TKey128 b) { return a.hi == b.hi && a.lo == b.lo; }
  friend bool operator<(TKey128 a, TKey128 b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }
  bool empty() const { return (hi | lo) == 0; }
  std::uint64_t Hash() const {
    return MixBits(hi * 0x9e3779b97f4a7c15ULL ^ lo);
  }
};

// A configuration of up to kMaxCells cells in Words 64-bit words, the first cell in the most
// significant field of the first word; each word holds 64 / Bits whole fields and zeros below
// them, so the words compared in turn order keys as their fields read cell by cell.
//
// A NodeKey holds tile t as the character of code t and the blank as "E" (69). With six bits
// (at most 64 cells, tiles up to 63) tile t is t - 1 and the blank the largest code, as in the
// narrower keys. With seven bits tiles up to 68 are t - 1, the blank 68 and larger tiles t, so
// the blank still comes after every tile whose character is below "E"; tile 69, whose character
// is that of "E", comes right after the blank.
template <int Words, int Bits>
struct TKeyWide {
  static constexpr int kWords = Words;
  static constexpr int kBits = Bits;
  static constexpr int kPerWord = 64 / Bits;
  static constexpr int kMaxCells = Words * kPerWord < (1 << Bits) ? Words * kPerWord : (1 << Bits);
  static constexpr unsigned kBlankCode = Bits == 6 ? 63 : 68;
  static_assert(Bits == 6 || Bits == 7);
  std::uint64_t w[Words] = {};

  static int WordOf(int cell) { return cell / kPerWord; }
  static int Shift(int cell) { return 64 - kBits * (cell % kPerWord + 1); }
  static unsigned Code(std::uint8_t tile) { return tile == 0 ? kBlankCode : tile <= kBlankCode ? tile - 1u : tile; }
  static std::uint8_t Tile(unsigned code) {
    return code == kBlankCode ? 0 : static_cast<std::uint8_t>(code < kBlankCode ? code + 1 : code);
  }
  friend bool operator==(const TKeyWide& a, const TKeyWide& b) {
    for (int i = 0; i < Words; ++i)
      if (a.w[i] != b.w[i]) return false;
    return true;
  }
  friend bool operator<(const TKeyWide& a, const TKeyWide& b) {
    for (int i = 0; i < Words; ++i)
      if (a.w[i] != b.w[i]) return a.w[i] < b.w[i];
    return false;
  }
  bool empty() const {
    std::uint64_t any = 0;
    for (int i = 0; i < Words; ++i) any |= w[i];
    return any == 0;
  }
  std::uint64_t Hash() const {
    std::uint64_t h = 0;
    for (int i = 0; i < Words; ++i) h = (h ^ w[i]) * 0x9e3779b97f4a7c15ULL + static_cast<std::uint64_t>(i);
    return MixBits(h);
  }
};

// The wide keys the search chooses from, the narrowest that holds the board.
using TKeyWide40 = TKeyWide<4, 6>;    // up to 40 cells: 7X5, 6X6, 8X5
using TKeyWide64 = TKeyWide<7, 6>;    // up to 64 cells: 8X8
using TKeyWide100 = TKeyWide<12, 7>;  // up to 100 cells: 10X10

// Packing and unpacking for one key type.
template <class Key>
struct TKeyCodec {
  using Int = typename Key::Int;
  static constexpr unsigned kMask = (1u << Key::kBits) - 1;

  static unsigned Code(std::uint8_t tile) { return Key::Code(tile); }
  static std::uint8_t Tile(unsigned code) { return Key::Tile(code); }

  static Key Pack(const std::uint8_t* cells, int n) {
    Int x = 0;
    for (int i = 0; i < n; ++i) x |= static_cast<Int>(Code(cells[i])) << Key::Shift(i);
    Key k;
    k.set(x);
    return k;
  }
  // Fills cells[0..n) and returns the blank's cell.
  static int Unpack(Key k, int n, std::uint8_t* cells) {
    const Int x = k.get();
    int blank = 0;
    for (int i = 0; i < n; ++i) {
      const unsigned code = static_cast<unsigned>(x >> Key::Shift(i)) & kMask;
      cells[i] = Tile(code);
      if (code == Key::kBlankCode) blank = i;
    }
    return blank;
  }
  // The key after the tile in cell `from` slid into the blank in cell `to`.
  static Key Slide(Key k, int to, int from, std::uint8_t tile) {
    const Int code = Code(tile);
    Int x = k.get();
    x ^= (code ^ Key::kBlankCode) << Key::Shift(to);
    x ^= (code ^ Key::kBlankCode) << Key::Shift(from);
    Key r;
    r.set(x);
    return r;
  }
};

template <int Words, int Bits>
struct TKeyCodec<TKeyWide<Words, Bits>> {
  using Key = TKeyWide<Words, Bits>;
  static constexpr unsigned kMask = (1u << Bits) - 1;

  static Key Pack(const std::uint8_t* cells, int n) {
    Key k;
    for (int i = 0; i < n; ++i) k.w[Key::WordOf(i)] |= std::uint64_t{Key::Code(cells[i])} << Key::Shift(i);
    return k;
  }
  // Fills cells[0..n) and returns the blank's cell.
  static int Unpack(const Key& k, int n, std::uint8_t* cells) {
    int blank = 0;
    for (int i = 0; i < n; ++i) {
      const unsigned code = static_cast<unsigned>(k.w[Key::WordOf(i)] >> Key::Shift(i)) & kMask;
      cells[i] = Key::Tile(code);
      if (code == Key::kBlankCode) blank = i;
    }
    return blank;
  }
  // The key after the tile in cell `from` slid into the blank in cell `to`.
  static Key Slide(Key k, int to, int from, std::uint8_t tile) {
    const std::uint64_t x = Key::Code(tile) ^ Key::kBlankCode;
    k.w[Key::WordOf(to)] ^= x << Key::Shift(to);
    k.w[Key::WordOf(from)] ^= x << Key::Shift(from);
    return k;
  }
};

}  // namespace tilora
