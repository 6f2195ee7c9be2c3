// The ByteRun1 row packer: exact bytes for the documented rows, and a round trip
// through a decoder written here from the ILBM rules alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "files/packer.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Packed {
  Bytes bytes;
  int32_t count = 0;
  long sourceAdvance = 0;
};

// Packs into a buffer with guard bytes behind the bound, so that a packer that
// writes more than it reports, or past the bound, is caught.
Packed Pack(const Bytes &row) {
  const int32_t bound = PackedRowBound(static_cast<int32_t>(row.size()));
  Bytes out(bound + 16, 0xA5);
  uint8_t *src = const_cast<uint8_t *>(row.data());
  uint8_t *dst = out.data();
  Packed p;
  p.count = PackRow(&src, &dst, static_cast<int32_t>(row.size()));
  p.sourceAdvance = src - row.data();
  EXPECT_EQ(dst - out.data(), p.count) << "destination cursor and count disagree";
  for (size_t i = bound; i < out.size(); i++)
    EXPECT_EQ(out[i], 0xA5) << "written past the bound at " << i;
  p.bytes.assign(out.begin(), out.begin() + p.count);
  return p;
}

// ByteRun1 as the ILBM rules define it: n in 0..127 copies n+1 bytes, n in
// -127..-1 repeats the next byte -n+1 times, -128 is a no-operation.
bool Unpack(const Bytes &packed, Bytes &row) {
  row.clear();
  size_t i = 0;
  while (i < packed.size()) {
    int8_t n = static_cast<int8_t>(packed[i++]);
    if (n >= 0) {
      if (i + n + 1 > packed.size()) return false;
      row.insert(row.end(), packed.begin() + i, packed.begin() + i + n + 1);
      i += n + 1;
    } else if (n != -128) {
      if (i >= packed.size()) return false;
      row.insert(row.end(), -n + 1, packed[i++]);
    }
  }
  return true;
}

Bytes Letters(const std::string &s) { return Bytes(s.begin(), s.end()); }

Bytes Distinct(int n, int first = 0) {
  Bytes b;
  for (int i = 0; i < n; i++) b.push_back(static_cast<uint8_t>(first + i));
  return b;
}

Bytes Concat(Bytes a, const Bytes &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes Hex(std::initializer_list<int> v) { return Bytes(v.begin(), v.end()); }

void ExpectPacksTo(const Bytes &row, const Bytes &expected, const std::string &name) {
  Packed p = Pack(row);
  EXPECT_EQ(p.bytes, expected) << name;
  EXPECT_EQ(p.count, static_cast<int32_t>(expected.size())) << name;
  EXPECT_EQ(p.sourceAdvance, static_cast<long>(row.size())) << name;
}

TEST(FilesPacker, ShortRowsPackExactly) {
  struct Case {
    const char *row;
    Bytes packed;
  } cases[] = {
      {"A", Hex({0x00, 0x41})},
      {"AB", Hex({0x01, 0x41, 0x42})},
      {"AA", Hex({0xFF, 0x41})},
      {"AAA", Hex({0xFE, 0x41})},
      {"AAB", Hex({0xFF, 0x41, 0x00, 0x42})},
      {"ABB", Hex({0x02, 0x41, 0x42, 0x42})},
      {"ABBA", Hex({0x03, 0x41, 0x42, 0x42, 0x41})},
      {"ABBB", Hex({0x00, 0x41, 0xFE, 0x42})},
      {"ABCCCD", Hex({0x01, 0x41, 0x42, 0xFE, 0x43, 0x00, 0x44})},
      {"AAAAB", Hex({0xFD, 0x41, 0x00, 0x42})},
  };
  for (const Case &c : cases) ExpectPacksTo(Letters(c.row), c.packed, c.row);
}

TEST(FilesPacker, LongRowsSplitAtRunLimits) {
  Bytes zeros128(128, 0), zeros129(129, 0), zeros130(130, 0), zeros300(300, 0);
  Bytes d128 = Distinct(128), d129 = Distinct(129);
  Bytes lit128 = Concat(Hex({0x7F}), d128);
  // 126 distinct bytes, then four 0xFF: the 129th pending byte flushes a full
  // literal run that swallows the first two 0xFF, the last two form a repeat.
  Bytes d126 = Distinct(126, 1);
  Bytes ffRow = Concat(d126, Bytes(4, 0xFF));
  Bytes ffPacked = Concat(Concat(Hex({0x7F}), d126), Hex({0xFF, 0xFF, 0xFF, 0xFF}));
  struct Case {
    const char *name;
    Bytes row, packed;
  } cases[] = {
      {"128 distinct", d128, lit128},
      {"129 distinct", d129, Concat(lit128, Hex({0x00, 128}))},
      {"128 zeros", zeros128, Hex({0x81, 0x00})},
      {"129 zeros", zeros129, Hex({0x81, 0x00, 0x00, 0x00})},
      {"130 zeros", zeros130, Hex({0x81, 0x00, 0xFF, 0x00})},
      {"300 zeros", zeros300, Hex({0x81, 0x00, 0x81, 0x00, 0xD5, 0x00})},
      {"126 distinct and four FF", ffRow, ffPacked},
  };
  for (const Case &c : cases) ExpectPacksTo(c.row, c.packed, c.name);
  EXPECT_EQ(Pack(ffRow).count, 131);
}

TEST(FilesPacker, SignOfBytesDoesNotMatter) {
  // Bytes at and above 0x80 are compared like any other.
  ExpectPacksTo(Hex({0x80, 0x80, 0x80, 0x7F}), Hex({0xFE, 0x80, 0x00, 0x7F}), "80 80 80 7F");
  ExpectPacksTo(Hex({0xFF, 0x7F, 0x7F}), Hex({0x02, 0xFF, 0x7F, 0x7F}), "FF 7F 7F");
}

TEST(FilesPacker, RowsBackToBackThroughOneCursor) {
  Bytes rows = Concat(Letters("AAAAB"), Letters("ABBA"));
  Bytes out(64, 0);
  uint8_t *src = rows.data();
  uint8_t *dst = out.data();
  int32_t total = PackRow(&src, &dst, 5);
  total += PackRow(&src, &dst, 4);
  EXPECT_EQ(src, rows.data() + rows.size());
  EXPECT_EQ(total, 9);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + total),
            Hex({0xFD, 0x41, 0x00, 0x42, 0x03, 0x41, 0x42, 0x42, 0x41}));
}

TEST(FilesPacker, EmptyRowIsRefused) {
  uint8_t row[1] = {0x41}, out[4] = {0x11, 0x11, 0x11, 0x11};
  uint8_t *src = row, *dst = out;
  EXPECT_EQ(PackRow(&src, &dst, 0), 0);
  EXPECT_EQ(src, row);
  EXPECT_EQ(dst, out);
  EXPECT_EQ(out[0], 0x11);
}

// Rows built from runs of random length over a small alphabet, so that pairs,
// triples, long repeats and literal stretches meet at every position.
Bytes RandomRow(std::mt19937 &rng, int length) {
  std::uniform_int_distribution<int> alphabet(0, 5), runLength(1, 6), longRun(0, 20);
  Bytes row;
  while (static_cast<int>(row.size()) < length) {
    uint8_t value = static_cast<uint8_t>(alphabet(rng) * 51);  // 0x00 ... 0xFF
    int run = longRun(rng) == 0 ? 100 + runLength(rng) * 40 : runLength(rng);
    if (alphabet(rng) == 0) value = static_cast<uint8_t>(rng());
    row.insert(row.end(), run, value);
  }
  row.resize(length);
  return row;
}

TEST(FilesPacker, RandomRowsRoundTripWithinBound) {
  std::mt19937 rng(20240611);
  for (int length = 1; length <= 600; length++) {
    for (int trial = 0; trial < 4; trial++) {
      Bytes row = RandomRow(rng, length);
      if (trial == 3)  // plain noise: mostly literal runs
        for (auto &b : row) b = static_cast<uint8_t>(rng());
      Packed p = Pack(row);
      Bytes back;
      ASSERT_TRUE(Unpack(p.bytes, back)) << "length " << length << " trial " << trial;
      ASSERT_EQ(back, row) << "length " << length << " trial " << trial;
      ASSERT_EQ(p.sourceAdvance, length);
      ASSERT_GE(p.count, 2);
      ASSERT_LE(p.count, PackedRowBound(length));
      for (size_t i = 0; i < p.bytes.size();) {  // the no-operation is never written
        int8_t n = static_cast<int8_t>(p.bytes[i]);
        ASSERT_NE(n, -128);
        i += n >= 0 ? n + 2 : 2;
      }
    }
  }
}

TEST(FilesPacker, EveryTwoLetterRowUpToSixteenStaysWithinBound) {
  // All rows over {A, B} of lengths 1 to 16: every mix of pairs, triples and
  // single bytes, where a careless run choice would overshoot the bound.
  for (int length = 1; length <= 16; length++) {
    for (uint32_t bits = 0; bits < (1u << length); bits++) {
      Bytes row(length);
      for (int i = 0; i < length; i++) row[i] = (bits >> i) & 1 ? 'B' : 'A';
      Packed p = Pack(row);
      Bytes back;
      ASSERT_TRUE(Unpack(p.bytes, back));
      ASSERT_EQ(back, row) << "bits " << bits << " length " << length;
      ASSERT_LE(p.count, PackedRowBound(length)) << "bits " << bits;
    }
  }
}

TEST(FilesPacker, WorstCaseReachesTheBound) {
  // Rows without a packable repeat: literal runs of 128 and a shorter last one.
  for (int length : {1, 2, 127, 128, 129, 255, 256, 257, 600}) {
    Bytes row;
    for (int i = 0; i < length; i++) row.push_back(static_cast<uint8_t>(i % 2 ? 0xFF : i / 2 % 200));
    EXPECT_EQ(Pack(row).count, PackedRowBound(length)) << "length " << length;
  }
}

}  // namespace
