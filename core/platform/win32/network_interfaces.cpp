// Interface counters from the system's interface table.

#include "core/platform/network_interfaces.hpp"

#include <algorithm>
#include <cwchar>

// In this order: the interface table's declarations need the other two before them.
#include <winsock2.h>

#include <ws2ipdef.h>

#include <iphlpapi.h>

#include "core/platform/portable/windows_system_rules.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {

// Takes one snapshot of the interface table, lets is_counted_interface judge each row by its link
// speeds, connection state, filter flag and hardware address, and returns the alias and byte
// totals of the rows that pass; a failed table read gives an empty list.
std::vector<InterfaceCounters> read_network_interfaces() {
    MIB_IF_TABLE2* table = nullptr;
    if (::GetIfTable2(&table) != NO_ERROR || !table) return {};
    std::vector<InterfaceCounters> out;
    for (ULONG i = 0; i < table->NumEntries; ++i) {
        const MIB_IF_ROW2& row = table->Table[i];
        WindowsInterfaceRow facts;
        facts.transmit_link_speed = row.TransmitLinkSpeed;
        facts.receive_link_speed = row.ReceiveLinkSpeed;
        facts.disconnected = row.MediaConnectState == MediaConnectStateDisconnected;
        facts.filter_layer = row.InterfaceAndOperStatusFlags.FilterInterface != 0;
        // The length is capped at the array's size, so the copy stays inside PhysicalAddress; the
        // address is kept as raw bytes.
        const ULONG length = std::min<ULONG>(row.PhysicalAddressLength, IF_MAX_PHYS_ADDRESS_LENGTH);
        facts.hardware_address.assign(reinterpret_cast<const char*>(row.PhysicalAddress), length);
        if (!is_counted_interface(facts)) continue;
        // wcsnlen stops at the array's end, so an alias without a NUL still converts.
        out.push_back(InterfaceCounters{win32::to_utf8(std::wstring_view(
                                            row.Alias, ::wcsnlen(row.Alias, std::size(row.Alias)))),
                                        row.InOctets, row.OutOctets});
    }
    ::FreeMibTable(table);
    return out;
}

}  // namespace quillbay::platform
