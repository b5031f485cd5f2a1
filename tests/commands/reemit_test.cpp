// Re-emission of the stored drawing: the attribute commands each entity brings along, the
// override arguments, the solid colour rule, curve groups as blocks, and the abort by the caller's cancel query.
#include <gtest/gtest.h>

#include <functional>

#include "exchange/counted.h"
#include "platform/keyboard.h"
#include "tests/commands/command_test_util.h"

namespace {

using commands_test::Lines;

// A drawing built by `build` on a fresh object, then S_Init as before any writing.
std::unique_ptr<TJGdata> Stored(const std::function<void(TJGdata&)>& build) {
  auto d = std::make_unique<TJGdata>();
  // WidF set to true makes the writer emit "lw" width commands. WithoutWidthLineNoWidthCommands
  // builds without this helper and gets none.
  d->WidF = true;
  build(*d);
  // S_Init runs after the build, so the entities' own A_ calls do not count as already written.
  // The first entity then brings its full attribute set.
  d->S_Init();
  return d;
}

// The eight values go to S_EntAll in this order. -1 in the first seven and 0 in the last are the
// values the other tests pass when nothing is overridden. So a table row with {} behaves like
// those plain calls.
struct Overrides {
  int32_t a1 = -1, a2 = -1, a3 = -1, a4 = -1, a5 = -1, a6 = -1, a7 = -1, a8 = 0;
};

// One table row. name becomes the test name, build fills the drawing, o supplies the override
// arguments, and lines is the complete expected output, closing group and layer included.
struct ReemitCase {
  const char* name;
  std::function<void(TJGdata&)> build;
  Overrides o;
  std::vector<std::string> lines;
};

// GoogleTest calls this to show the parameter in failure messages. Without it, the std::function
// member would be dumped as bytes.
void PrintTo(const ReemitCase& c, std::ostream* os) {
  *os << c.name;
}

class EntAll : public testing::TestWithParam<ReemitCase> {};

// Each row: build, re-emit once with the row's overrides, then compare every written command line
// in order.
TEST_P(EntAll, WritesExactly) {
  const ReemitCase& c = GetParam();
  auto d = Stored(c.build);
  d->S_EntAll(c.o.a1, c.o.a2, c.o.a3, c.o.a4, c.o.a5, c.o.a6, c.o.a7, c.o.a8);
  EXPECT_EQ(Lines(*d), c.lines);
}

// A line on group 2, layer 3, colour 4, line type 5, width 6 with attribute bit 1.
void OwnLine(TJGdata& d) {
  // The attributes are set before A_Line, so the stored line carries them. The rows below can then
  // tell own values from overrides.
  d.A_LGrp(2);
  d.A_Lay(3);
  d.A_Col(4, 0);
  d.A_Ltp(5, 0);
  d.A_Wid(6);
  d.A_Attr(1);
  d.A_Line(0, 0, 10, 5);
}

void AddBlock(TJGdata& d) {
  // The index entry is recorded first, with the block count as it stands before the append.
  d.SetEntNo(kEntBlk, d.EntBlkN);
  TJwwEntBlk b;
  b.px = 1;
  b.py = 2;
  b.nam = u"B";
  exchange::detail::AppendCounted(d.EntBlk, d.EntBlkN, b);
}

// Starts from the defaults and lets a lambda change only the fields a row cares about.
Overrides With(std::function<void(Overrides&)> f) {
  Overrides o;
  f(o);
  return o;
}

const ReemitCase kEntAll[] = {
    {"EmptyStoreOnlyClosingLayer",
     [](TJGdata& d) {
       // With no entities, only the closing group and layer are written, taken from CurLGrp and
       // CurLay.
       d.CurLGrp = 2;
       d.CurLay = 3;
     },
     {},
     {"lg2", "ly3"}},
    {"EmptyStorePaperSize", [](TJGdata& d) { d.Zusun = true; }, {}, {"bz", "lg0", "ly0"}},
    {"BlockNeverWritten", AddBlock, {}, {"lg0", "ly0"}},
    {"BlockBetweenLines",
     [](TJGdata& d) {
       // The block leaves no trace. The second line shares every attribute with the first, so only
       // its coordinates follow. The closing lg0 ly0 is not repeated because group 0 and layer 0
       // are already the last written.
       d.A_Line(0, 0, 1, 0);
       AddBlock(d);
       d.A_Line(0, 0, 2, 0);
     },
     {},
     {"lg0", "ly0", "lc1", "lt1", "lw0", "0 0 1 0", "0 0 2 0"}},
    {"LineOwnAttributes",
     OwnLine,
     {},
     {"lg2", "ly3", "lc4", "lt5", "lw6", "z1", "0 0 10 5", "lg0", "ly0"}},
    {"GroupOverride16KeepsOwn",
     OwnLine,
     With([](Overrides& o) { o.a1 = 16; }),
     {"lg2", "ly3", "lc4", "lt5", "lw6", "z1", "0 0 10 5", "lg0", "ly0"}},
    {"LayerOverride16KeepsOwn",
     OwnLine,
     With([](Overrides& o) { o.a2 = 16; }),
     {"lg2", "ly3", "lc4", "lt5", "lw6", "z1", "0 0 10 5", "lg0", "ly0"}},
    {"GroupAndLayerOverride",
     OwnLine,
     With([](Overrides& o) {
       // Layer 15 is written as the hex digit "lyF". The closing lines still return to group 0 and
       // layer 0.
       o.a1 = 5;
       o.a2 = 15;
     }),
     {"lg5", "lyF", "lc4", "lt5", "lw6", "z1", "0 0 10 5", "lg0", "ly0"}},
    {"GroupOverride0",
     OwnLine,
     With([](Overrides& o) { o.a1 = 0; }),
     {"lg0", "ly3", "lc4", "lt5", "lw6", "z1", "0 0 10 5", "ly0"}},
    {"ColourTypeWidthOverride",
     OwnLine,
     With([](Overrides& o) {
       // Colour, line type and width overrides replace the line's own 4, 5 and 6. Group, layer and
       // attribute bits stay its own.
       o.a3 = 7;
       o.a4 = 2;
       o.a5 = 9;
     }),
     {"lg2", "ly3", "lc7", "lt2", "lw9", "z1", "0 0 10 5", "lg0", "ly0"}},
    {"Colour10OverrideOnLineHasNoValue",
     OwnLine,
     With([](Overrides& o) {
       // On a line, colour 10 goes out as bare "lc10". The RGB value 255 in a8 is not written.
       o.a3 = 10;
       o.a8 = 255;
     }),
     {"lg2", "ly3", "lc10", "lt5", "lw6", "z1", "0 0 10 5", "lg0", "ly0"}},
    {"WidthOverrideMinus2IsZero",
     OwnLine,
     With([](Overrides& o) { o.a5 = -2; }),
     {"lg2", "ly3", "lc4", "lt5", "lw0", "z1", "0 0 10 5", "lg0", "ly0"}},
    {"SecondEntityOnlyWhatChanges",
     [](TJGdata& d) {
       // The circle shares the line's attributes and writes none. The arc, written as "ci" with
       // four more numbers, is preceded only by "lt2", the one attribute that changed.
       d.A_Line(0, 0, 1, 0);
       d.A_Circle(0, 0, 5);
       d.A_Ltp(2, 0);
       d.A_Arc(0, 0, 5, 0, 90, 1, 0);
     },
     {},
     {"lg0", "ly0", "lc1", "lt1", "lw0", "0 0 1 0", "ci 0 0 5", "lt2", "ci 0 0 5 0 90 1 0"}},
    {"PointHasPointColourAndWidthOnly",
     [](TJGdata& d) {
       // A point takes its colour from A_PCol as "pn3". Line type 5 and colour 6 are not written
       // for it, but width is.
       d.A_PCol(3, 0);
       d.A_Ltp(5, 0);
       d.A_Col(6, 0);
       d.A_Ten(1, 2);
     },
     {},
     {"lg0", "ly0", "pn3", "lw0", "pt 1 2"}},
    {"PointColourOverride",
     [](TJGdata& d) {
       // The colour override a3 replaces the point colour: 6 instead of 3.
       d.A_PCol(3, 0);
       d.A_Ten(1, 2);
     },
     With([](Overrides& o) { o.a3 = 6; }),
     {"lg0", "ly0", "pn6", "lw0", "pt 1 2"}},
    {"Mark",
     [](TJGdata& d) { d.A_Mark(1, 2, 2, 45, 3); },
     {},
     {"lg0", "ly0", "pn1", "lw0", "pt 1 2 2 45 3"}},
    {"TextOfFreeKind",
     [](TJGdata& d) {
       // The line colour 5 is never written for a text. Its colour is the fifth number of "cn",
       // here 4 from A_Mjs. Attribute bits 16 become "z5", just as 1, 2 and 4 become "z1", "z2"
       // and "z3" elsewhere. Kind 1 passed to A_Text gives "cv", and kind 0 gives "ch". The
       // trailing space of "abc " survives.
       d.A_Col(5, 0);
       d.A_Mjs(0, 2.5, 3, 0.5, 4, 0);
       d.A_Mbs(2);
       d.A_Font(u"<F>");
       d.A_Attr(16);
       d.A_Text(1, 0, 0, 10, 0, u"abc ");
     },
     {},
     {"lg0", "ly0", "cn0 2.5 3 0.5 4", "cc2", "cn\"$<F>", "z5", "cv 0 0 10 0 \"abc "}},
    {"TextColourAndCcOverride",
     [](TJGdata& d) {
       // a6 becomes the last number of "cn" and a7 becomes "cc".
       d.A_Mjs(3, 0, 0, 0, 0, 0);
       d.A_Mbs(2);
       d.A_Font(u"<F>");
       d.A_Text(0, 0, 0, 10, 0, u"abc");
     },
     With([](Overrides& o) {
       o.a6 = 5;
       o.a7 = 3;
     }),
     // the numbered kind's sizes (3, 3, 0 by default) go out as a free kind
     {"lg0", "ly0", "cn0 3 3 0 5", "cc3", "cn\"$<F>", "ch 0 0 10 0 \"abc"}},
    {"TextOfNumberedKind",
     [](TJGdata& d) {
       // A numbered kind is written as "cn3" alone. "cc" and the font come from their starting
       // values.
       d.A_Mjs(3, 0, 0, 0, 0, 0);
       d.A_Text(0, 0, 0, 10, 0, u"abc");
     },
     {},
     {"lg0", "ly0", "cn3", "cc0", "cn\"$<ＭＳ ゴシック>", "ch 0 0 10 0 \"abc"}},
    {"Dimension",
     [](TJGdata& d) {
       // The dimension's line attributes come first, then the text settings and the bits "z2",
       // then "msg". The empty text goes out as "50", the length from (0,0) to (30,40).
       d.A_Col(4, 0);
       d.A_Attr(2);
       d.A_Dim(0, 0, 30, 40, 0, 2, 10, 0, u"");
     },
     {},
     {"lg0", "ly0", "lc4", "lt1", "lw0", "cn1", "cc0", "cn\"$<ＭＳ ゴシック>", "z2", "msg",
      "0 0 30 40", "cs 0 2 10 0 \"50"}},
    {"SolidOwnColour10WritesItsRgb",
     [](TJGdata& d) {
       // A solid of colour 10 writes its RGB value with the colour, "lc10 255". Solids get no
       // "lt".
       d.A_Col(10, 0);
       d.A_SCol(255);
       d.A_Solid2(0, 0, 1, 1);
     },
     {},
     {"lg0", "ly0", "lc10 255", "lw0", "sl 0 0 1 1"}},
    {"SolidOwnColourOther",
     [](TJGdata& d) {
       // For any colour but 10, the RGB value is dropped.
       d.A_Col(3, 0);
       d.A_SCol(255);
       d.A_Solid2(0, 0, 1, 1);
     },
     {},
     {"lg0", "ly0", "lc3", "lw0", "sl 0 0 1 1"}},
    {"SolidOverride10WritesA8",
     [](TJGdata& d) {
       // Overriding to colour 10 takes the RGB value from a8 (65280), not from the stored 255.
       d.A_Col(3, 0);
       d.A_SCol(255);
       d.A_Solid2(0, 0, 1, 1);
     },
     With([](Overrides& o) {
       o.a3 = 10;
       o.a8 = 65280;
     }),
     {"lg0", "ly0", "lc10 65280", "lw0", "sl 0 0 1 1"}},
    {"SolidOverrideOther",
     [](TJGdata& d) {
       // Overriding away from 10 writes the plain colour with no RGB value.
       d.A_Col(10, 0);
       d.A_Solid2(0, 0, 1, 1);
     },
     With([](Overrides& o) { o.a3 = 4; }),
     {"lg0", "ly0", "lc4", "lw0", "sl 0 0 1 1"}},
    {"SolidsWithAndWithoutWidth",
     [](TJGdata& d) {
       // Of these six kinds, only the A_SolidD one ("se") is preceded by a width command. The
       // earlier solids write no "lw" at all, so "lw3" first appears just before it.
       d.A_Wid(3);
       d.A_Solid3(0, 0, 1, 0, 1, 1);
       d.A_Solid4(0, 0, 10, 0, 10, 5, 0, 5);
       d.A_SolidC(0, 0, 5, 1, 0, 0, 360, 0);
       d.A_SolidO(0, 0, 5, 1, 0, 0, 360, 2);
       d.A_SolidG(0, 0, 5, 1, 0, 0, 360, 2);
       d.A_SolidD(0, 0, 5, 1, 0, 0, 360, 100);
     },
     {},
     {"lg0", "ly0", "lc1", "sl 0 0 1 0 1 1", "sl 0 0 10 0 10 5 0 5", "sc 0 0 5 1 0 0 360 0",
      "so 0 0 5 1 0 0 360 2", "sg 0 0 5 1 0 0 360 2", "lw3", "se 0 0 5 1 0 0 360 100"}},
    {"SolidsShareTheRgbLine",
     [](TJGdata& d) {
       // An unchanged RGB value is not repeated for the second solid. Changing it to 256 brings a
       // new "lc10 256" even though the colour stays 10.
       d.A_Col(10, 0);
       d.A_SCol(255);
       d.A_Solid2(0, 0, 1, 1);
       d.A_Solid2(0, 0, 2, 2);
       d.A_SCol(256);
       d.A_Solid2(0, 0, 3, 3);
     },
     {},
     {"lg0", "ly0", "lc10 255", "lw0", "sl 0 0 1 1", "sl 0 0 2 2", "lc10 256", "sl 0 0 3 3"}},
    {"SolidAfterLineOfColour10StillWritesItsRgb",
     [](TJGdata& d) {
       // The line's bare "lc10" does not count as the solid's colour line, so the solid still
       // writes "lc10 0".
       d.A_Col(10, 0);
       d.A_Line(0, 0, 1, 1);
       d.A_Solid2(0, 0, 1, 1);  // RGB value 0, as recorded at the start
     },
     {},
     {"lg0", "ly0", "lc10", "lt1", "lw0", "0 0 1 1", "lc10 0", "sl 0 0 1 1"}},
    {"LineWithColour10HasNoValue",
     [](TJGdata& d) {
       // The solid colour 255 set by A_SCol is not written for a line of colour 10.
       d.A_Col(10, 0);
       d.A_SCol(255);
       d.A_Line(0, 0, 1, 1);
     },
     {},
     {"lg0", "ly0", "lc10", "lt1", "lw0", "0 0 1 1"}},
};
// The name generator turns each row's name into the test name, so failures point at a row.
INSTANTIATE_TEST_SUITE_P(Table, EntAll, testing::ValuesIn(kEntAll),
                         [](const auto& i) { return std::string(i.param.name); });

// The second run repeats group, layer and "z1", because the first run closed on group 0 and layer
// 0. Colour, type and width are not repeated, since the writer still holds them from the first
// run.
TEST(EntAll, RepeatedCallWritesOnlyWhatChanged) {
  auto d = Stored(OwnLine);
  d->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  d->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(Lines(*d),
            (std::vector<std::string>{"lg2", "ly3", "lc4", "lt5", "lw6", "z1", "0 0 10 5", "lg0",
                                      "ly0", "lg2", "ly3", "z1", "0 0 10 5", "lg0", "ly0"}));
}

TEST(EntAll, WithoutWidthLineNoWidthCommands) {
  // Built by hand rather than with Stored, so WidF is left as the object starts it, and no "lw"
  // appears.
  auto d = std::make_unique<TJGdata>();
  OwnLine(*d);
  d->S_Init();
  d->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(Lines(*d),
            (std::vector<std::string>{"lg2", "ly3", "lc4", "lt5", "z1", "0 0 10 5", "lg0", "ly0"}));
}

// Public arrays edited by hand: an index entry that names nothing stored is passed over.
TEST(EntAll, IndexEntriesNamingNothingAreSkipped) {
  // Both writers must give exactly the output of the one valid line, as if the bad entries were
  // absent.
  for (const bool grouped : {false, true}) {
    auto d = Stored([](TJGdata& s) {
      s.A_Line(0, 0, 1, 0);
      s.SetEntNo(kEntLine, 5);    // no sixth line
      s.SetEntNo(kEntCircle, 0);  // no circle
      s.SetEntNo(kEntText, -1);   // no index
      s.SetEntNo(0, 0);           // no kind
      s.SetEntNo(16, 0);          // no kind
    });
    d->EntN += 3;  // and a count beyond the index itself
    if (grouped) {
      d->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    } else {
      d->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    }
    EXPECT_EQ(Lines(*d), (std::vector<std::string>{"lg0", "ly0", "lc1", "lt1", "lw0", "0 0 1 0"}))
        << grouped;
  }
}

// ---- Curve groups ----------------------------------------------------------------------------

// Adds a line and puts it into curve group crv.
void GroupLine(TJGdata& d, int32_t crv, double x1, double y1, double x2, double y2) {
  // A_Line appends, so the new line sits at EntLineN - 1. Setting its CrvNo puts it into the
  // group.
  d.A_Line(x1, y1, x2, y2);
  d.EntLine[static_cast<size_t>(d.EntLineN) - 1].CrvNo = crv;
}

// Line A (group 2), line B (free), circle C, line D (group 2), line E (group 1).
void MixedGroups(TJGdata& d) {
  GroupLine(d, 2, 0, 0, 1, 0);
  d.A_Line(0, 1, 1, 1);
  d.A_Circle(0, 0, 5);
  GroupLine(d, 2, 1, 0, 2, 0);
  GroupLine(d, 1, 5, 5, 6, 6);
}

// Free entities come first, in store order. Then each group follows in ascending number, group 1
// before group 2, as its own "pl" … "#" block. Lines A and D end up side by side although the
// circle lay between them.
TEST(EntAllp, GroupsAfterEverythingElseByNumber) {
  auto d = Stored(MixedGroups);
  d->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(Lines(*d),
            (std::vector<std::string>{"lg0", "ly0", "lc1", "lt1", "lw0", "0 1 1 1", "ci 0 0 5",
                                      "pl", "5 5 6 6", "#", "pl", "0 0 1 0", "1 0 2 0", "#"}));
}

// S_EntAll ignores CrvNo and writes every line where it is stored, with no "pl" or "#".
TEST(EntAllp, EntAllWritesGroupLinesAsFreeLinesInPlace) {
  auto d = Stored(MixedGroups);
  d->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(Lines(*d), (std::vector<std::string>{"lg0", "ly0", "lc1", "lt1", "lw0", "0 0 1 0",
                                                 "0 1 1 1", "ci 0 0 5", "1 0 2 0", "5 5 6 6"}));
}

// Even one line forms a block.
TEST(EntAllp, SingleLineGroupIsStillABlock) {
  auto d = Stored([](TJGdata& s) { GroupLine(s, 1, 0, 0, 1, 0); });
  d->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(Lines(*d),
            (std::vector<std::string>{"lg0", "ly0", "lc1", "lt1", "lw0", "pl", "0 0 1 0", "#"}));
}

// Only number 3 is used. Numbers 1 and 2 produce no empty blocks.
TEST(EntAllp, NumbersWithoutLinesWriteNothing) {
  auto d = Stored([](TJGdata& s) {
    GroupLine(s, 3, 0, 0, 1, 0);
    GroupLine(s, 3, 1, 0, 1, 1);
  });
  d->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(Lines(*d), (std::vector<std::string>{"lg0", "ly0", "lc1", "lt1", "lw0", "pl", "0 0 1 0",
                                                 "1 0 1 1", "#"}));
}

// The first group line's attributes go before "pl". Changes for later lines are written inside the
// block, here "lc3" and "z3" for attribute bits 4.
TEST(EntAllp, FirstLineAttributesBeforeBlockLaterOnesInside) {
  auto d = Stored([](TJGdata& s) {
    s.A_Col(2, 0);
    GroupLine(s, 1, 0, 0, 1, 0);
    s.A_Col(3, 0);
    s.A_Attr(4);
    GroupLine(s, 1, 1, 0, 2, 0);
  });
  d->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(Lines(*d), (std::vector<std::string>{"lg0", "ly0", "lc2", "lt1", "lw0", "pl", "0 0 1 0",
                                                 "lc3", "z3", "1 0 2 0", "#"}));
}

// The point in between is written first with the free entities. The group then brings "lc1" and
// "lt1" but no "lw", since the point already wrote lw0.
TEST(EntAllp, GroupInterruptedInStoreStaysOneBlock) {
  auto d = Stored([](TJGdata& s) {
    GroupLine(s, 1, 0, 0, 1, 0);
    s.A_Ten(9, 9);
    GroupLine(s, 1, 1, 0, 2, 0);
  });
  d->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
  EXPECT_EQ(Lines(*d), (std::vector<std::string>{"lg0", "ly0", "pn1", "lw0", "pt 9 9", "lc1", "lt1",
                                                 "pl", "0 0 1 0", "1 0 2 0", "#"}));
}

// Overrides reach group lines too. The closing group and layer follow the "#".
TEST(EntAllp, OverridesApplyToGroupLines) {
  auto d = Stored([](TJGdata& s) { GroupLine(s, 1, 0, 0, 1, 0); });
  d->S_EntAllp(3, 4, 5, 6, 7, -1, -1, 0);
  EXPECT_EQ(Lines(*d), (std::vector<std::string>{"lg3", "ly4", "lc5", "lt6", "lw7", "pl", "0 0 1 0",
                                                 "#", "lg0", "ly0"}));
}

// ---- Cancel ----------------------------------------------------------------------------------

// A cancel query for one run that counts how often it is asked; pressedOnCall(n) answers the
// n-th question.
class CancelKey {
 public:
  // The predicate gets the 1-based number of the question.
  explicit CancelKey(std::function<bool(int)> pressedOnCall) : pressed_(std::move(pressedOnCall)) {}
  TJGdata::CancelQuery query() {
    // calls_ rises before the predicate is asked, so the first question is number 1. The lambda
    // captures this, so the CancelKey must outlive the run that uses the query.
    return [this] { return pressed_(++calls_); };
  }
  int calls() const { return calls_; }

 private:
  std::function<bool(int)> pressed_;
  int calls_ = 0;
};

void Points(TJGdata& d, int n) {
  // n points at (k, 0). They share all attributes, so each adds exactly one output line.
  for (int k = 0; k < n; ++k) d.A_Ten(k, 0);
}

TEST(Cancel, HeldAtStartEmptiesEverythingButClosingLayer) {
  auto d = Stored([](TJGdata& s) {
    s.Zusun = true;
    s.A_Line(0, 0, 1, 0);
  });
  // Even text sent before the run is discarded when the cancel holds at the start.
  d->SendMem(u"h#written before");
  CancelKey key([](int) { return true; });
  d->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0, key.query());
  EXPECT_EQ(Lines(*d), (std::vector<std::string>{"lg0", "ly0"}));
  EXPECT_EQ(key.calls(), 1);
}

TEST(Cancel, AskedBeforeFirstAnd101stAnd201st) {
  // Pairs of entity count and expected questions: one before the first entity and one before each
  // 100 after. 200 points give 2 questions, 201 give 3.
  const std::pair<int, int> kAsked[] = {{1, 1}, {100, 1}, {101, 2}, {200, 2}, {201, 3}};
  for (const auto& [n, asked] : kAsked) {
    auto d = Stored([n = n](TJGdata& s) { Points(s, n); });
    CancelKey key([](int) { return false; });
    d->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0, key.query());
    EXPECT_EQ(key.calls(), asked) << n;
    // Nothing is cancelled, so there are four attribute lines plus one per point. No closing lines
    // are needed, since group 0 and layer 0 were already written.
    EXPECT_EQ(d->t_MemN, 4 + n) << n;  // lg0 ly0 pn1 lw0 and the points
  }
}

TEST(Cancel, AtThe101stEntityKeepsOnlyWhatTheStateAsksFor) {
  auto d = Stored([](TJGdata& s) {
    s.CurLGrp = 5;
    Points(s, 150);
  });
  // The second question comes before the 101st entity. Answering yes there drops the 100 points
  // already written.
  CancelKey key([](int call) { return call == 2; });
  d->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0, key.query());
  // group 0 and layer 0 were written with the points: the host is told group 5, and the layer
  // again because the group changed.
  EXPECT_EQ(Lines(*d), (std::vector<std::string>{"lg5", "ly0"}));
}

// The only question is asked before the first pass, so no group is reached.
TEST(Cancel, EntAllpFirstPassAbortSkipsGroups) {
  auto d = Stored(MixedGroups);
  CancelKey key([](int) { return true; });
  d->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0, key.query());
  EXPECT_EQ(Lines(*d), (std::vector<std::string>{"lg0", "ly0"}));
  EXPECT_EQ(key.calls(), 1);
}

// Group 2 is cancelled, which also drops the free entities and group 1. The closing group comes
// from CurLGrp = 1.
TEST(Cancel, EntAllpSecondPassAbortEmptiesBuffer) {
  auto d = Stored([](TJGdata& s) {
    s.CurLGrp = 1;
    MixedGroups(s);
  });
  CancelKey key([](int call) { return call == 3; });  // first pass, group 1, then group 2
  d->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0, key.query());
  EXPECT_EQ(Lines(*d), (std::vector<std::string>{"lg1", "ly0"}));
  EXPECT_EQ(key.calls(), 3);
}

TEST(Cancel, EntAllpAskedOncePerGroup) {
  auto d = Stored(MixedGroups);
  CancelKey key([](int) { return false; });
  d->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0, key.query());
  // One question for the first pass and one for each of groups 1 and 2.
  EXPECT_EQ(key.calls(), 3);
}

// The run asks only the query it is handed: a keyboard hook installed for the whole process (as
// the dialog's window layer installs one) does not reach a run handed none, so both forms write
// the whole drawing.
TEST(Cancel, WithoutAQueryTheProcessKeyboardIsNotAsked) {
  int asked = 0;
  // The process-wide hook counts every question and would cancel at once if it were ever asked.
  platform::SetEscapeQuery([&asked] {
    ++asked;
    return true;
  });
  for (const bool byGroups : {false, true}) {
    auto d = Stored([](TJGdata& s) {
      s.A_Ten(1, 2);
      s.A_Ten(3, 4);
    });
    if (byGroups) {
      d->S_EntAllp(-1, -1, -1, -1, -1, -1, -1, 0);
    } else {
      d->S_EntAll(-1, -1, -1, -1, -1, -1, -1, 0);
    }
    EXPECT_EQ(Lines(*d), (std::vector<std::string>{"lg0", "ly0", "pn1", "lw0", "pt 1 2", "pt 3 4"}))
        << byGroups;
  }
  // The hook is removed again so that later tests do not inherit it.
  platform::SetEscapeQuery({});
  EXPECT_EQ(asked, 0);
}

TEST(StopJwwGaibu, EmptiesTheBuffer) {
  auto d = commands_test::WritingObject();
  d->S_Line(0, 0, 1, 1);
  // Stopping empties the output buffer. The next line then writes its coordinates as the only
  // line.
  d->StopJwwGaibu();
  EXPECT_EQ(d->t_MemN, 0);
  d->S_Line(0, 0, 2, 2);
  EXPECT_EQ(Lines(*d), (std::vector<std::string>{"0 0 2 2"}));
}

}  // namespace
