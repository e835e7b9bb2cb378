// Where a restore record sends an item back: absolute in the home trash, below the volume's top
// in a volume's trash, and never through an empty, "." or ".." component.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/storage/trash_undo.hpp"

namespace quillbay {
namespace {

TEST(RecordedPlace, ReadsRecordsAsTheirTrashDoesAndRefusesTheRest) {
    struct Case {
        const char* recorded;
        const char* top;
        std::optional<std::string> place;  // nothing: refused
    };
    const Case cases[] = {
        {"/home/ann/a.txt", "", "/home/ann/a.txt"},
        // A home trash may hold a place outside the home (the same file system, elsewhere);
        // it is still a plain absolute path.
        {"/var/tmp/a.txt", "", "/var/tmp/a.txt"},
        {"a.txt", "", std::nullopt},
        {"docs/a.txt", "/media/usb", "/media/usb/docs/a.txt"},
        {"docs/a.txt", "/", "/docs/a.txt"},
        {"/media/usb/docs/a.txt", "/media/usb", "/media/usb/docs/a.txt"},
        {"/media/usbother/a.txt", "/media/usb", std::nullopt},
        {"/etc/passwd", "/media/usb", std::nullopt},
        {"../a.txt", "/media/usb", std::nullopt},
        {"docs/../../a.txt", "/media/usb", std::nullopt},
        {"/home/ann/../root/x", "", std::nullopt},
        {"/home//ann", "", std::nullopt},
        {"/home/ann/./x", "", std::nullopt},
        {"/home/ann/", "", std::nullopt},
        {"/", "", std::nullopt},
    };
    for (const auto& c : cases) {
        auto place = recorded_place(c.recorded, c.top);
        if (c.place) {
            ASSERT_TRUE(place) << c.recorded << " in " << c.top << ": " << place.error();
            EXPECT_EQ(*place, *c.place);
        } else {
            EXPECT_FALSE(place) << c.recorded << " in " << c.top << " gave " << *place;
        }
    }
}

}  // namespace
}  // namespace quillbay
