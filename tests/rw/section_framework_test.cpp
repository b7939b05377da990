/*
 * Checks the building blocks of sections: sized sections, extendable containers, lists, optional
 * holders, fixed and binary blocks, the deep copies of RsReference and the overflow checks on
 * sizes. A run of 0xAB bytes serves as the leaf, and a small container nests it both as child and
 * as plug-in. Expected bytes are put together from headers and words and compared as hex. A
 * section fixes its size at the first getSize or write, so lengths have to be set before that.
 */
#include <gtest/gtest.h>

#include <climits>
#include <utility>

#include "rw/binary_data_section.h"
#include "rw/fixed_section.h"
#include "rw/list_section.h"
#include "rw/optional_section.h"
#include "rw/section.h"
#include "rw/section_in_stream.h"
#include "tests/rw/section_bytes.h"

namespace {

// Ids of the test sections, which no RenderWare section has.
constexpr uint32_t kByteRunId = 0x1234;
constexpr uint32_t kContainerId = 0x77;
constexpr uint32_t kListId = 0x55;
constexpr uint32_t kFixedId = 0x42;
constexpr uint32_t kBinaryId = 0x99;

// A sized section whose content is `bytes` bytes of 0xAB; it counts its size computations.
class ByteRunSection final : public RwSizedSection<kByteRunId> {
  public:
    explicit ByteRunSection(int32_t bytes = 0) : length(bytes) {}

    // Called when a size is first needed. The counter lets a test tell a stored size from one
    // computed again.
    int32_t computeContentSize() override {
        ++computations;
        return length;
    }
    // The run is allocated only here, so the tests with lengths near INT32_MAX, which fail during
    // sizing, never ask for that memory. With length 0 the vector is empty and its data() may be
    // null.
    void writeContent(RsOutStream& out) override {
        const Bytes run(static_cast<size_t>(length), 0xAB);
        out.writeIfAny(run.data(), static_cast<uint32_t>(length));
    }

    int32_t length;
    int computations = 0;
};

// The tests in this group only write, so load has nothing to do.
class ByteRun : public RwOptionalSection<ByteRunSection> {
  public:
    void load(RwSectionInStream&) override {}
};

// An extendable container: a 4-byte Struct, one child and one optional plug-in.
class TestContainer : public RwExtendableContainerSection<kContainerId> {
  public:
    // Must equal the number of bytes writeStruct puts out, because the Struct's header is written
    // from this size before the content.
    int32_t getStructSize() override { return 4; }
    void writeStruct(RsOutStream& out) override { out.writeUInt32(0xDEADBEEF); }
    // The pointers refer to members and are made anew on each call, so a copied container would
    // list its own child. The container keeps ownership.
    PtrArray<RwContent> getChildren() override { return {&child}; }
    PtrArray<RwContent> getExtensions() override { return {&plugin}; }

    ByteRunSection child{3};
    ByteRun plugin;
};

using TestList = RwListSection<ByteRunSection, kListId>;

// 4 + 2 + 2 bytes leave no padding, so the stored record is exactly the 8 bytes the fixed section
// test expects.
struct TestRecord {
    uint32_t first;
    uint16_t second;
    uint16_t third;
};

TEST(SectionFramework, HeaderIsIdContentSizeAndLibraryStamp) {
    ByteRunSection section(5);
    EXPECT_BYTES(written(section),
                 cat({u32s({kByteRunId, 5, 0x1803FFFF}), fromHex("ab ab ab ab ab")}));
    EXPECT_EQ(section.getSize(), 17);
}

TEST(SectionFramework, SizeIsComputedOnceAndNeverRecomputed) {
    ByteRunSection section(5);
    EXPECT_EQ(section.getSize(), 17);
    EXPECT_EQ(section.getSize(), 17);
    section.length = 9;  // too late: the first request fixed the size
    EXPECT_EQ(section.getSize(), 17);
    // Writing needs the size for the header and must take the stored one. The returned bytes are
    // ignored, since the header still says 5 while the content is now 9 bytes long.
    written(section);
    EXPECT_EQ(section.computations, 1);
}

TEST(SectionFramework, ExtendableContainerWithoutPlugInsStillWritesTheExtensionHeader) {
    TestContainer container;
    const Bytes expected = cat({
        header(kContainerId, 43),                    // 12 + 4 + 15 + 12
        header(1, 4), u32s({0xDEADBEEF}),            // Struct
        header(kByteRunId, 3), fromHex("ab ab ab"),  // child
        header(3, 0),                                // empty extension
    });
    EXPECT_BYTES(written(container), expected);
    EXPECT_EQ(container.getSize(), static_cast<int32_t>(expected.size()));
    // extensionSize counts only what follows the extension's header: it is 0 although that
    // header's 12 bytes are part of the 43.
    EXPECT_EQ(container.extensionSize, 0);
}

TEST(SectionFramework, ExtendableContainerWritesPlugInsAfterTheExtensionHeader) {
    TestContainer container;
    // The plug-in adds its own header and two bytes, 12 + 2 = 14. The container grows from 43 to
    // 57, and the extension's size from 0 to 14.
    container.plugin.emplace(2);
    const Bytes expected = cat({
        header(kContainerId, 57),                    // 12 + 4 + 15 + 12 + 14
        header(1, 4), u32s({0xDEADBEEF}),            // Struct
        header(kByteRunId, 3), fromHex("ab ab ab"),  // child
        header(3, 14),                               // extension
        header(kByteRunId, 2), fromHex("ab ab"),     // the plug-in
    });
    EXPECT_BYTES(written(container), expected);
    EXPECT_EQ(container.getSize(), static_cast<int32_t>(expected.size()));
    EXPECT_EQ(container.extensionSize, 14);
}

TEST(SectionFramework, NullChildFailsWithTheNullPointerMessage) {
    class BrokenContainer : public TestContainer {
      public:
        // An array with one null entry, not an empty array: the container has to reach the entry
        // and reject it.
        PtrArray<RwContent> getChildren() override { return {nullptr}; }
    } broken;
    MemoryOutStream out;
    EXPECT_THROWS_MESSAGE(broken.write(out), "null pointer exception");
    EXPECT_TRUE(out.bytes().empty()) << "sizing fails before anything is written";
}

TEST(SectionFramework, ListSectionWritesCountThenElements) {
    TestList empty;
    // An empty list still writes its Struct with a count of 0, so its content is 12 + 4 = 16
    // bytes.
    EXPECT_BYTES(written(empty), cat({header(kListId, 16), header(1, 4), u32s({0})}));

    TestList list;
    list.allocate(2, nullptr);
    // The lengths are set before the first write, which fixes the size of each element as well as
    // that of the list.
    list.at(0).length = 1;
    list.at(1).length = 2;
    EXPECT_BYTES(written(list), cat({
                                    header(kListId, 43),  // 16 + 13 + 14
                                    header(1, 4),
                                    u32s({2}),
                                    header(kByteRunId, 1),
                                    fromHex("ab"),
                                    header(kByteRunId, 2),
                                    fromHex("ab ab"),
                                }));
}

TEST(SectionFramework, AbsentOptionalSectionWritesNothing) {
    ByteRun plugin;
    MemoryOutStream out;
    plugin.write(out);
    // Counting calls is stricter than looking at the bytes, as a write of zero bytes would leave
    // no trace there.
    EXPECT_EQ(out.writeCalls(), 0u);
    EXPECT_EQ(plugin.getSize(), 0);

    // The size 0 reported while the holder was empty must not stick: after emplace it is 12 + 1 =
    // 13.
    plugin.emplace(1);
    EXPECT_BYTES(written(plugin), cat({header(kByteRunId, 1), fromHex("ab")}));
    EXPECT_EQ(plugin.getSize(), 13);
}

TEST(SectionFramework, FixedAndBinaryDataSectionsWriteTheirBytesAsStored) {
    RwFixedSection<TestRecord, kFixedId> fixed(TestRecord{0x116, 7, 8});
    EXPECT_BYTES(written(fixed), cat({header(kFixedId, 8), u32s({0x116}), u16s({7, 8})}));
    EXPECT_EQ(fixed.getSize(), 20);

    RwBinaryDataSection<kBinaryId> empty;
    MemoryOutStream out;
    empty.write(out);
    EXPECT_BYTES(out.bytes(), header(kBinaryId, 0));
    // The single call is the header, which goes out in one piece.
    EXPECT_EQ(out.writeCalls(), 1u) << "an empty block adds no write";

    // The explicit count of 3 leaves out the literal's terminating zero.
    RwBinaryDataSection<kBinaryId> three("\x01\x02\x03", 3);
    EXPECT_BYTES(written(three), cat({header(kBinaryId, 3), fromHex("01 02 03")}));
}

// Takes RsReference through copying, assigning, clearing and moving. Different addresses prove
// that the section itself was copied, and changing one length shows that the other stays.
TEST(RsReference, CopiesAreDeepAndIndependent) {
    RsReference<ByteRunSection> original;
    EXPECT_FALSE(original.isPresent());
    RsReference<ByteRunSection> copyOfNothing(original);
    EXPECT_FALSE(copyOfNothing);

    original.emplace(4);
    RsReference<ByteRunSection> copy(original);
    ASSERT_TRUE(copy.isPresent());
    EXPECT_NE(copy.get(), original.get());
    copy->length = 8;
    EXPECT_EQ(original->length, 4);

    RsReference<ByteRunSection> assigned;
    assigned = original;
    EXPECT_NE(assigned.get(), original.get());
    EXPECT_EQ(assigned->length, 4);
    // Assigning an empty reference drops the section held before.
    assigned = copyOfNothing;
    EXPECT_FALSE(assigned);

    RsReference<ByteRunSection>& self = original;
    // Self-assignment through a second name. An operator that freed its own section before copying
    // would read freed memory here.
    original = self;
    EXPECT_EQ(original->length, 4);

    RsReference<ByteRunSection> moved(std::move(original));
    EXPECT_EQ(moved->length, 4);
    moved.reset();
    EXPECT_FALSE(moved);
}

TEST(SectionSizes, SumsPastTheSigned32BitBoundFail) {
    EXPECT_EQ(sumSizes(INT32_MAX), INT32_MAX);
    // The bound itself is allowed: INT32_MAX - 12 + 12 is exactly INT32_MAX.
    EXPECT_EQ(sumSizes(INT32_MAX - 12, 12), INT32_MAX);
    EXPECT_THROWS_MESSAGE(sumSizes(INT32_MAX, 1), "failed writing 2147483648 Byte to file");
    // The true sum is 6442450941, which does not fit 32 bits. The message shows the largest
    // unsigned 32-bit value instead of a wrapped one.
    EXPECT_THROWS_MESSAGE(sumSizes(INT32_MAX, INT32_MAX, INT32_MAX),
                          "failed writing 4294967295 Byte to file");
}

TEST(SectionSizes, SectionTooLargeForItsHeaderFailsBeforeWriting) {
    ByteRunSection huge(INT32_MAX - 11);  // content fits, content + header does not
    MemoryOutStream out;
    EXPECT_THROWS_MESSAGE(huge.getSize(), "failed writing 2147483648 Byte to file");

    TestContainer container;
    // With its header the child takes 2147483639 bytes, which still fits. Adding 12 more gives the
    // 2147483651 in the message, so the container fails where its child would not.
    container.child.length = INT32_MAX - 20;
    EXPECT_THROWS_MESSAGE(container.write(out), "failed writing 2147483651 Byte to file");
    EXPECT_TRUE(out.bytes().empty());
}

}  // namespace
