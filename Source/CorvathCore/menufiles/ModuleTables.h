// The tables of the four Menu modules other than the main Menu, copied from their own console programs (directory 16
// files 6, 8, 9 and 10). The modules give the blocks their meaning; a block is named after its first byte in the
// program, and overlapping blocks each hold the shared bytes.
#pragma once

#include "base/Result.h"
#include "menufiles/ModuleBlocks.h"

namespace corvath {

struct MemberChangeTables {
    static constexpr size_t kMinimumSize = 25604;

    ModuleBlock<24992, 72> block24992;
    ModuleBlock<25132, 68> block25132;
    ModuleBlock<25272, 68> block25272;
    ModuleBlock<25064, 68> block25064;
    ModuleBlock<25204, 68> block25204;
    ModuleBlock<25564, 36> block25564;
    ModuleBlock<25412, 24> block25412;
    ModuleBlock<25488, 24> block25488;
    ModuleArray<u32, 25600, 1> block25600;

    template <typename Visit>
    void forEachBlock(Visit&& visit)
    {
        visit(block24992, block25132, block25272, block25064, block25204, block25564, block25412, block25488,
              block25600);
    }
};

struct EnterNameTables {
    static constexpr size_t kFirstByte = 28352;
    static constexpr size_t kValueOffset = 28568;
    static constexpr size_t kMinimumSize = 28572;

    /// From byte 28,352 to the program's end.
    Bytes tail;
    /// The u32 at byte 28,568, which also lies in `tail`.
    u32 value28568 = 0;
};

struct ShopTables {
    static constexpr size_t kMinimumSize = 53856;

    /// Two lists of seven u32.
    ModuleArray<u32, 53652, 14> block53652;
    ModuleBlock<53076, 128> block53076;
    ModuleArray<u16, 53204, 1> block53204;
    ModuleBlock<53208, 68> block53208;
    ModuleBlock<53708, 44> block53708;
    ModuleBlock<53776, 4> block53776;
    ModuleBlock<53784, 16> block53784;
    ModuleBlock<53808, 16> block53808;
    ModuleArray<u16, 53780, 1> block53780;
    ModuleBlock<53800, 8> block53800;
    ModuleBlock<53824, 12> block53824;
    ModuleBlock<53840, 4> block53840;
    ModuleBlock<53848, 4> block53848;
    ModuleBlock<53836, 4> block53836;
    ModuleBlock<53844, 4> block53844;
    ModuleBlock<53852, 4> block53852;

    template <typename Visit>
    void forEachBlock(Visit&& visit)
    {
        visit(block53652, block53076, block53204, block53208, block53708, block53776, block53784, block53808,
              block53780, block53800, block53824, block53840, block53848, block53836, block53844, block53852);
    }
};

struct GearShopTables {
    static constexpr size_t kMinimumSize = 73992;

    ModuleBlock<72700, 72> block72700;
    ModuleBlock<72064, 172> block72064;
    ModuleArray<u16, 72236, 1> block72236;
    ModuleBlock<72240, 84> block72240;
    ModuleBlock<72772, 44> block72772;
    ModuleBlock<72968, 4> block72968;
    ModuleBlock<72980, 16> block72980;
    ModuleBlock<73020, 16> block73020;
    ModuleBlock<72972, 4> block72972;
    ModuleBlock<72996, 16> block72996;
    ModuleBlock<73036, 16> block73036;
    ModuleArray<u16, 72976, 1> block72976;
    ModuleBlock<73012, 8> block73012;
    ModuleBlock<73052, 12> block73052;
    ModuleBlock<73068, 4> block73068;
    ModuleBlock<73076, 4> block73076;
    ModuleBlock<73064, 4> block73064;
    ModuleBlock<73072, 4> block73072;
    ModuleBlock<73080, 4> block73080;
    ModuleBlock<73212, 32> block73212;
    ModuleArray<u16, 73244, 1> block73244;
    /// Its first 6 bytes are also the end of the two blocks before it.
    ModuleBlock<73240, 416> block73240;
    /// Its first 8 bytes are also the end of block 73240.
    ModuleBlock<73648, 32> block73648;
    ModuleBlock<73680, 8> block73680;
    ModuleBlock<73696, 296> block73696;

    template <typename Visit>
    void forEachBlock(Visit&& visit)
    {
        visit(block72700, block72064, block72236, block72240, block72772, block72968, block72980, block73020,
              block72972, block72996, block73036, block72976, block73012, block73052, block73068, block73076,
              block73064, block73072, block73080, block73212, block73244, block73240, block73648, block73680,
              block73696);
    }
};

Result<MemberChangeTables> readMemberChangeTables(ByteSpan program);
Result<EnterNameTables> readEnterNameTables(ByteSpan program);
Result<ShopTables> readShopTables(ByteSpan program);
Result<GearShopTables> readGearShopTables(ByteSpan program);

} // namespace corvath
