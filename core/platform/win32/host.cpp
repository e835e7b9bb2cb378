// Host facts: the DNS host name, the product name and build from the system's version
// information, and the machine's processor architecture.

#include "core/platform/host.hpp"

#include <windows.h>
// After windows.h, which it needs.
#include <winternl.h>

#include <cwchar>
#include <string>

#include "core/platform/portable/windows_system_rules.hpp"
#include "core/platform/win32/registry.hpp"
#include "core/platform/win32/wide_text.hpp"

extern "C" NTSYSAPI NTSTATUS NTAPI RtlGetVersion(PRTL_OSVERSIONINFOW version);

namespace quillbay::platform {
namespace {

constexpr std::string_view kBuiltFor =
#if defined(__x86_64__)
    "x86_64";
#elif defined(__aarch64__)
    "aarch64";
#elif defined(__i386__)
    "x86";
#else
    "unknown";
#endif

std::string dns_host_name() {
    DWORD size = 0;
    ::GetComputerNameExW(ComputerNameDnsHostname, nullptr, &size);
    if (size == 0) return {};
    std::wstring name(size, L'\0');
    if (!::GetComputerNameExW(ComputerNameDnsHostname, name.data(), &size)) return {};
    name.resize(size);
    return win32::to_utf8(name);
}

std::string product_name() {
    return win32::registry_text(HKEY_LOCAL_MACHINE,
                                L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", L"ProductName")
        .value_or("");
}

}  // namespace

HostFacts read_host_facts() {
    HostFacts facts;
    facts.name = dns_host_name();
    // The version as the system is, not as a compatibility shim would tell an old program.
    RTL_OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    const bool versioned = NT_SUCCESS(::RtlGetVersion(&version));
    if (versioned) facts.kernel = std::to_string(version.dwBuildNumber);
    if (auto name = product_name(); !name.empty())
        facts.os = windows_product_name(name, versioned ? version.dwBuildNumber : 0);
    SYSTEM_INFO info{};
    ::GetNativeSystemInfo(&info);
    facts.arch = architecture_name(info.wProcessorArchitecture, kBuiltFor);
    return facts;
}

}  // namespace quillbay::platform
