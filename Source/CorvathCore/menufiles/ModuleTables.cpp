/*
 * Copies each Menu module's tables out of its program after a single size check. Three modules
 * share `copyTables`, which fills whatever blocks the record lists; Enter Name keeps a tail of
 * varying length and is read by hand.
 */
#include "menufiles/ModuleTables.h"

#include "base/ByteReader.h"

namespace corvath {

namespace {

template <typename Tables>
Result<Tables> copyTables(ByteSpan program, std::string_view tooShort)
{
    // The blocks copy without checking bounds, so `kMinimumSize` must reach the end of the
    // furthest one: for the Shop, 53852 + 4 = 53856.
    if (program.size() < Tables::kMinimumSize)
        return Failure{std::string(tooShort)};
    Tables tables;
    tables.forEachBlock([&](auto&... blocks) { copyModuleBlocks(program, blocks...); });
    return tables;
}

} // namespace

Result<MemberChangeTables> readMemberChangeTables(ByteSpan program)
{
    return copyTables<MemberChangeTables>(program, "Member Change's module is too short for its tables");
}

Result<EnterNameTables> readEnterNameTables(ByteSpan program)
{
    if (program.size() < EnterNameTables::kMinimumSize)
        return failure("Enter Name's module is too short for its tables");
    EnterNameTables tables;
    // At least 220 bytes, as 28572 - 28352; the value read next also sits at index 216.
    tables.tail.assign(program.begin() + EnterNameTables::kFirstByte, program.end());
    tables.value28568 = loadAt<u32>(program, EnterNameTables::kValueOffset);
    return tables;
}

Result<ShopTables> readShopTables(ByteSpan program)
{
    return copyTables<ShopTables>(program, "the Shop's module is too short for its tables");
}

Result<GearShopTables> readGearShopTables(ByteSpan program)
{
    return copyTables<GearShopTables>(program, "the gear shop's module is too short for its tables");
}

} // namespace corvath
