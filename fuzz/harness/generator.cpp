// The generator on any picked path and preset. The bytes decode into a preset (pattern index
// around 0..14 and beyond, pitch and width from a table of telling values or any finite double)
// and up to 12 picked points (any finite coordinates, repeats of the previous point for
// coincident ones, absent slots that end the path); the first byte also picks the segment limit,
// 1 or 98, and now and then a path of up to 99 points.
//
// Checked: every output line is a line or an arc command whose numbers read back as written,
// and the output stays within what the repeat cap allows per segment.
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "exchange/JwwGaibu.h"
#include "fuzz/harness/fuzz_targets.h"
#include "fuzz/harness/support.h"
#include "generator/SpecialLine.h"
#include "generator/patterns/frame.h"
#include "support/MyFunc.h"

namespace fuzz {

namespace {

constexpr double kTelling[] = {
    0.0,
    -0.0,
    1.0,
    10.0,
    2.5,
    -10.0,
    0.1,
    1e-300,
    -1e-300,
    1e-10,
    1e-5,
    1e5,
    1e10,
    1e15,
    1e300,
    -1e300,
    0.001,
    100000.0,
    std::numeric_limits<double>::max(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::denorm_min(),
    3.0,
    0.5,
    1000.0,
    -0.5,
    7.0,
};

double Number(ByteReader& in) {
  const uint8_t how = in.Byte();
  switch (how % 4) {
    case 0:
      return kTelling[in.Byte() % std::size(kTelling)];
    case 1: {
      const double v = in.Raw<double>();
      return std::isfinite(v) ? v : 1.0;
    }
    case 2:
      return static_cast<double>(static_cast<int8_t>(in.Byte()));
    default:
      // A modest value with a decimal scale: 1234 x 10^-3 .. 10^12.
      return static_cast<double>(in.Raw<int16_t>()) * std::pow(10.0, (in.Byte() % 16) - 3);
  }
}

std::string Shown(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

int32_t PatternIndex(ByteReader& in) {
  const uint8_t b = in.Byte();
  if (b >= 248) return in.Raw<int32_t>();
  return static_cast<int32_t>(b % 20) - 2;  // -2 .. 17
}

// What one segment may write at most: a rectangle chain's four lines per repeat, up to the
// generator's cap on repeats, plus two lead lines; every other pattern writes less.
constexpr int64_t kMaxLinesPerSegment =
    4 * static_cast<int64_t>(generator::kMaxRepeatsPerSegment) + 2;

bool IsKnownCommand(std::u16string_view line, Findings& findings) {
  std::vector<std::u16string_view> fields;
  size_t start = 0;
  while (start <= line.size()) {
    const size_t blank = line.find(u' ', start);
    const size_t end = blank == std::u16string_view::npos ? line.size() : blank;
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
  size_t first = 0;
  if (!fields.empty() && fields[0] == u"ci") {
    first = 1;
    if (fields.size() != 8 && fields.size() != 4) return false;
  } else if (fields.size() != 4) {
    return false;
  }
  for (size_t k = first; k < fields.size(); ++k) {
    if (!IsStableNumberText(fields[k])) {
      findings.Add("number '" + Printable(fields[k]) + "' does not read back as written");
      return true;
    }
  }
  return true;
}

}  // namespace

std::string Generator(Bytes data) {
  Findings findings;
  ByteReader in(data);
  const uint8_t mode = in.Byte();
  const int32_t limit = (mode & 1) != 0 ? 98 : 1;

  TPresets presets;
  presets.no = (mode & 6) == 0 ? in.Raw<int32_t>() : 1 + in.Byte() % kPresetCount;
  const int32_t pattern = PatternIndex(in);
  const double pitch = Number(in);
  const double width = Number(in);
  for (size_t k = 1; k <= static_cast<size_t>(kPresetCount); ++k) {
    presets.ltyp[k] = pattern;
    presets.pit[k] = pitch;
    presets.wid[k] = width;
  }

  TJGdata JG;
  const int32_t count = (mode & 0x80) != 0 ? 1 + in.Byte() % 99 : in.Byte() % 13;
  for (int32_t k = 1; k <= count; ++k) {
    TJwwIndPoint& p = JG.IPoints[static_cast<size_t>(k)];
    const uint8_t kind = in.Byte();
    if (kind % 16 == 0) continue;  // an absent point ends the path there
    p.flg = true;
    if (kind % 8 == 1 && k > 1) {
      p.x = JG.IPoints[static_cast<size_t>(k) - 1].x;
      p.y = JG.IPoints[static_cast<size_t>(k) - 1].y;
    } else {
      p.x = Number(in);
      p.y = Number(in);
    }
  }
  JG.S_Init();
  DrawSpecialLine(JG, presets, limit);

  int64_t segments = 0;
  // Point 1 is taken as it stands; the path ends at the first absent point after it.
  while (segments < limit && JG.IPoints[static_cast<size_t>(segments) + 2].flg) {
    ++segments;
  }
  if (JG.t_MemN > segments * kMaxLinesPerSegment) {
    std::string path;
    for (int64_t k = 1; k <= segments + 1 && k <= 4; ++k) {
      const TJwwIndPoint& p = JG.IPoints[static_cast<size_t>(k)];
      path += " (" + Shown(p.x) + ", " + Shown(p.y) + ")";
    }
    findings.Add(std::to_string(JG.t_MemN) + " command lines for " + std::to_string(segments) +
                 " segments; pattern index " + std::to_string(pattern) + ", pitch " + Shown(pitch) +
                 ", width " + Shown(width) + ", path" + path);
  }
  for (int32_t i = 0; i < JG.t_MemN; ++i) {
    const std::u16string& line = JG.t_Mem[static_cast<size_t>(i)];
    if (!IsKnownCommand(line, findings)) {
      findings.Add("unexpected command line '" + Printable(line) + "'");
      break;
    }
  }
  return findings.Take();
}

}  // namespace fuzz
