/*
 * Tests how the reader tracks nested sections and how extensions are handed out to plug-in
 * holders. The reader keeps the end of the current section in sectionEnd and the ends of the
 * enclosing ones in sectionEnds; beginning a section first closes those already passed. In
 * readExtensions each plug-in's header is offered to the holders in turn, and what nobody claims
 * is skipped by its size. Positions in the expectations are counted by hand from the input, 12
 * bytes to a header, so a change to an input moves them.
 */
#include "rw/section_in_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "rw/animation_section.h"
#include "rw/frame_section.h"
#include "rw/geometry_section.h"
#include "tests/rw/section_bytes.h"
#include "tests/rw/section_reading.h"

namespace {

// The holder must be present, since it is dereferenced unchecked. The length comes from getCount,
// so the text needs no terminating zero.
std::string nameOf(const RwFrame& frame) {
    const RwFrameSection& name = *frame;
    return std::string(name.getData(), name.getCount());
}

TEST(SectionInStream, StartsWithTheWholeStreamAsItsSection) {
    RsMemoryInStream source(Bytes(40));
    RwSectionInStream in(source);
    // No header has been read yet, so the end of the stream, 40, acts as the end of the current
    // section.
    EXPECT_EQ(in.sectionEnd, 40u);
    EXPECT_TRUE(in.sectionEnds.empty());
    EXPECT_TRUE(in.fullMaterialEffects);
    EXPECT_FALSE(RwSectionInStream(source, false).fullMaterialEffects);
}

// The first section covers bytes 0 to 16, so the second header starts at 16. The message must give
// that position and not 28, where the reader stands once the header has been read.
TEST(SectionInStream, WrongHeaderIdNamesTheHeadersOwnPosition) {
    RsMemoryInStream source(cat({header(5, 4), u32s({0}), header(7, 0)}));
    RwSectionInStream in(source);
    in.beginSection(5);
    in.skipChecked(4);
    EXPECT_THROWS_MESSAGE(in.beginSection(6),
                          "expected header of type 6 at position 16, but got 7 instead");
}

TEST(SectionInStream, AnyIdIsTakenWhenNoneIsExpected) {
    RsMemoryInStream source(header(0x1234, 0));
    RwSectionInStream in(source);
    // An expected id of 0 accepts whatever id comes.
    in.readSectionHeader(0);
    EXPECT_EQ(in.sectionHeader.id, 0x1234u);
    EXPECT_EQ(in.sectionHeader.version, 0x1803FFFFu);
}

// A container {0x10} holding a Struct, a child {0x20} and, ending with it, a child {0x21};
// then a sibling {0x11} of the container.
const Bytes kNested = cat({
    header(0x10, 48),               // 0: container, ends at 60
    header(1, 4), u32s({7}),        // 12: its Struct, ends at 28
    header(0x20, 0),                // 28: first child, ends at 40
    header(0x21, 8), u32s({1, 2}),  // 40: last child, ends at 60 with the container
    header(0x11, 0),                // 60: sibling, ends at 72
});

TEST(SectionInStream, SectionsCloseWhenTheNextOneBeginsBeyondThem) {
    RsMemoryInStream source(kNested);
    RwSectionInStream in(source);
    in.beginSection(0x10);
    EXPECT_EQ(in.sectionEnd, 60u);
    in.beginSection(1);
    EXPECT_EQ(in.sectionEnd, 28u);
    // Reads the Struct up to its end at 28, where the next header begins.
    EXPECT_EQ(in.readUInt32(), 7u);
    in.beginSection(0x20);  // closes the Struct
    EXPECT_EQ(in.sectionEnd, 40u);
    ASSERT_FALSE(in.sectionEnds.empty());
    // sectionEnds holds the enclosing sections, innermost last. Closing the Struct must take away
    // only its own end and leave the container's 60.
    EXPECT_EQ(in.sectionEnds.back(), 60u) << "the container is still open";
}

TEST(SectionInStream, LeavingTheLastChildGivesItsParentBack) {
    RsMemoryInStream source(kNested);
    RwSectionInStream in(source);
    in.beginSection(0x10);
    in.beginSection(1);
    in.skipChecked(4);
    in.beginSection(0x20);
    in.beginSection(0x21);  // ends exactly where the container does
    // The child's content runs from 52 to 60, and none of it has been read.
    in.endSection();        // stops early: the two words are skipped
    EXPECT_EQ(in.tell(), 60u);
    // Child and container both end at 60. Closing everything that ends at the current position
    // would drop the container too, so endSection must close just one section.
    EXPECT_EQ(in.sectionEnd, 60u) << "the container, not the stream, is current again";
    // The next header starts at the container's end, so beginning it closes the container: 60 + 12
    // + 0 = 72.
    in.beginSection(0x11);
    EXPECT_EQ(in.sectionEnd, 72u);
}

// The header announces 100 bytes but only 8 follow. Beginning the section already fails, before
// any content is read.
TEST(SectionInStream, SectionPastTheEndOfTheStreamFailsAsSkippingIt) {
    RsMemoryInStream source(cat({header(0x10, 100), u32s({0, 0})}));
    RwSectionInStream in(source);
    EXPECT_THROWS_MESSAGE(in.beginSection(0x10),
                          "offset out of stream: can`t skip 100 byte from position 12");
}

TEST(SectionInStream, ReadingPastTheEndFailsWithTheReadMessage) {
    RsMemoryInStream source(Bytes(8));
    RwSectionInStream in(source);
    EXPECT_THROWS_MESSAGE(in.readSectionHeader(0), "failed reading 12 Byte from file");
}

TEST(SectionInStream, CountsWhoseDataCannotBeInTheStreamFailBeforeAllocating) {
    RsMemoryInStream source(Bytes(100));
    RwSectionInStream in(source);
    // 25 * 4 is exactly the 100 bytes present and passes; one element more needs 104.
    in.checkAvailable(25, 4);  // exactly what is left
    EXPECT_THROWS_MESSAGE(in.checkAvailable(26, 4), "failed reading 104 Byte from file");
    // 0xFFFFFFFF * 12 does not fit 32 bits. Such a count is reported as a number of elements and
    // not as a number of bytes.
    EXPECT_THROWS_MESSAGE(in.checkAvailable(0xFFFFFFFF, 12),
                          "failed to alocate Array with 4294967295 elements");
}

// ---- Extensions

TEST(ReadExtensions, UnknownPlugInsAreSkippedBySize) {
    RwFrame name;
    RwAnimation animation;
    // The name and the animation stand behind unknown sections, so they are found only if each of
    // those is skipped by its exact size, including the empty one. The animation's words are
    // 0x100, the node id 4 and an entry count of 0.
    readPlugins({&name, &animation}, cat({
                                         header(0x1234, 5),
                                         fromHex("01 02 03 04 05"),  // unknown
                                         header(0x253F2FE, 3),
                                         textBytes("arm"),
                                         header(0x99, 0),  // unknown, empty
                                         header(286, 12),
                                         u32s({0x100, 4, 0}),
                                     }));
    ASSERT_TRUE(name.isPresent());
    EXPECT_EQ(nameOf(name), "arm");
    ASSERT_TRUE(animation.isPresent());
    EXPECT_EQ(animation->nodeId, 4);
}

TEST(ReadExtensions, ASecondPlugInOfAKindAlreadyReadIsSkipped) {
    RwFrame name;
    // Once the holder is filled it no longer claims sections, so the second name is passed over
    // like an unknown one. readPlugins also checks that the input was used up to its end.
    readPlugins({&name}, cat({
                             header(0x253F2FE, 5),
                             textBytes("first"),
                             header(0x253F2FE, 6),
                             textBytes("second"),
                         }));
    EXPECT_EQ(nameOf(name), "first");
}

TEST(ReadExtensions, ANullHolderFailsWhenASectionIsOfferedToIt) {
    RwFrame name;
    readPlugins({nullptr}, Bytes());  // nothing to offer: nothing fails
    // The name holder declines id 0x99, so the null holder is next in line.
    EXPECT_THROWS_MESSAGE(readPlugins({&name, nullptr}, cat({header(0x99, 0)})),
                          "null pointer exception");
    // A section claimed before the null holder is reached does not fail.
    readPlugins({&name, nullptr}, cat({header(0x253F2FE, 1), textBytes("x")}));
}

TEST(ReadExtensions, WhatALoadLeavesUnreadIsSkipped) {
    RwFrame name;
    RwAnimation animation;
    // The 44 bytes are 11 words: five leading ones and two entries of three words each. The name
    // is found only if reading resumes at the end of the animation's section, however much of it
    // the load took.
    readPlugins({&name, &animation},
                cat({
                    // A frame that is no bone, with hierarchy entries all the same.
                    header(286, 44),
                    u32s({0x100, 0xFFFFFFFF, 2, 0, 36, 0, 0, 0, 1, 1, 0}),
                    header(0x253F2FE, 4),
                    textBytes("hand"),
                }));
    EXPECT_FALSE(animation.isPresent());
    EXPECT_EQ(nameOf(name), "hand");
}

// Claims sections of id 0x77 by entering the Struct inside them, and leaves it open.
class StructEnteringPlugIn final : public RwOptional {
  public:
    // The plug-in's header has already been read into sectionHeader when this is called. Declining
    // has to leave the stream where it is, so that the next holder can look at the same section.
    bool tryRead(RwSectionInStream& in) override {
        if (in.sectionHeader.id != 0x77) {
            return false;
        }
        // Opens a section inside the plug-in and does not close it, so on return sectionEnd is the
        // Struct's end and no longer the plug-in's.
        in.beginSection(1);
        in.skipChecked(4);
        ++loads;
        return true;
    }
    int loads = 0;
};

TEST(ReadExtensions, SectionsALoadEntersDoNotEndTheExtension) {
    StructEnteringPlugIn entering;
    RwFrame name;
    // The extension ends at 56, the Struct inside the first plug-in at 40.
    RsMemoryInStream source(cat({
        header(3, 44),
        header(0x77, 16),
        header(1, 4),
        u32s({0}),
        header(0x253F2FE, 4),
        textBytes("head"),
    }));
    RwSectionInStream in(source);
    in.beginSection(3);
    // After the first load both the position and sectionEnd are 40. A loop that ran up to the
    // current sectionEnd would stop there and miss the name; it has to keep to the extension's own
    // end, 56.
    in.readExtensions({&entering, &name});
    EXPECT_EQ(entering.loads, 1);
    ASSERT_TRUE(name.isPresent()) << "the plug-in after it is read too";
    EXPECT_EQ(nameOf(name), "head");
    // The sections left open by the load are closed again, and the extension is current once more.
    EXPECT_EQ(in.sectionEnd, 56u);
}

TEST(ReadExtensions, ALoadMayNotReadPastItsOwnSection) {
    // Five entries of three words need 60 bytes. The stream still has 72 after the animation's
    // section, so only a check against the section's own end catches this.
    RwFrame name;
    RwAnimation animation;
    // Five hierarchy entries announced, none inside the section: the name after it is not
    // read as entries.
    EXPECT_THROWS_MESSAGE(readPlugins({&name, &animation}, cat({
                                                               header(286, 20),
                                                               u32s({0x100, 0, 5, 0, 36}),
                                                               header(0x253F2FE, 60),
                                                               Bytes(60, 'a'),
                                                           })),
                          "failed reading 60 Byte from file");
    // The holder may not be left with a half-read section after the exception.
    EXPECT_FALSE(animation.isPresent()) << "a load that fails keeps nothing";
}

TEST(ReadExtensions, APlugInPastTheEndOfTheStreamFails) {
    RwFrame name;
    EXPECT_THROWS_MESSAGE(readPlugins({&name}, cat({header(0x253F2FE, 9), textBytes("abc")})),
                          "offset out of stream: can`t skip 9 byte from position 12");
    // An id nobody claims fails with the same message as a claimed one, so skipping is held to the
    // end of the stream too.
    EXPECT_THROWS_MESSAGE(readPlugins({&name}, cat({header(0x4444, 9), textBytes("abc")})),
                          "offset out of stream: can`t skip 9 byte from position 12");
}

}  // namespace
