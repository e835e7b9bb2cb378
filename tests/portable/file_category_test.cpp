/*
 * Checks how a bare file name is sorted into a category by its extension. Two tables pair names
 * with expected categories and run each row through category_of_name, one with general names and
 * one with formats common on Linux desktops. A last test pins the category names, one index and
 * the number of names, so that changing these shows up here. The tests share no state.
 */
#include <gtest/gtest.h>

#include "core/storage/file_category.hpp"

namespace quillbay {
namespace {

// Letter case is ignored, and only the text after the last dot counts: archive.tar.gz is judged by
// gz, report.pdf.exe by exe. An extension outside the table gives other.
TEST(CategoryOfName, FollowsTheExtensionTable) {
    using enum FileCategory;
    struct Case {
        const char* name;
        FileCategory expected;
    };
    // A dot at the very start opens a hidden name, not an extension, so .zip is other. In ..gz the
    // last dot is the second character, so gz counts and the name is an archive. An empty name, a
    // lone dot and a trailing dot all leave no extension.
    const Case cases[] = {
        {"Movie.MP4", video},
        {"movie.mp4", video},
        {"Movie.Mp4", video},
        {"clip.m2ts", video},
        {"song.opus", audio},
        {"take.aif", audio},
        {"logo.ai", image},
        {"photo.JPEG", image},
        {"photo.jpe", other},
        {"scan.tiff", image},
        {"README", other},
        {".bashrc", other},
        {".zip", other},
        {"notes.", other},
        {"archive.tar.gz", archive},
        {"x.GZ", archive},
        {"a.c", developer},
        {"a.C", developer},
        {"a.cc", developer},
        {"a.ccc", other},
        {"lib.so", developer},
        {"lib.a", developer},
        {"main.o", developer},
        {"Cargo.toml", developer},
        {"talk.key", document},
        {"book.pages", document},
        {"sheet.numbers", document},
        {"disk.dmg", archive},
        {"setup.pkg", archive},
        {"linux.iso", archive},
        {"disk.sparsebundle", archive},
        {"disk.sparseimage", archive},
        {"tool.exe", app},
        {"App.bundle", app},
        {"Tool.framework", app},
        {"report.pdf.exe", app},
        {"setup.msi", other},
        {"lib.dll", other},
        {"link.lnk", other},
        {"app.log", other},
        {"conf.ini", other},
        {"caf\xC3\xA9.p\xC3\xA4g", other},
        {"x.\xC3\x84I", other},
        {"", other},
        {".", other},
        {"..gz", archive},
        {"a.toolongextensionname", other},
    };
    // The checks do not stop at the first mismatch, and every row fails on the same source line,
    // so the name is printed to tell rows apart.
    for (const auto& c : cases)
        EXPECT_EQ(category_of_name(c.name), c.expected) << "name: " << c.name;
}

// The files a Linux desktop makes by default land in their categories on both systems.
TEST(CategoryOfName, PlacesTheLinuxDesktopsOwnFormats) {
    using enum FileCategory;
    struct Case {
        const char* name;
        FileCategory expected;
    };
    const Case cases[] = {
        {"letter.odt", document},
        {"budget.ods", document},
        {"talk.ODP", document},
        {"plan.odg", document},
        {"formula.odf", document},
        {"drawing.xcf", image},
        {"painting.kra", image},
        {"layers.ora", image},
        {"screencast.ogv", video},
        {"memo.oga", audio},
        {"tool_1.2_amd64.deb", archive},
        {"tool-1.2.x86_64.rpm", archive},
        {"org.example.Tool.flatpak", archive},
        {"tool_12.snap", archive},
        {"backup.tgz", archive},
        {"Tool-x86_64.AppImage", app},
        {"Tool.appimage", app},
        // Near misses stay where they were.
        {"letter.fodt", other},
        {"tool.debx", other},
        {"snapshot", other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(category_of_name(c.name), c.expected) << "name: " << c.name;
}

TEST(CategoryOfName, NamesAndIndexesAreFixed) {
    EXPECT_EQ(category_name(FileCategory::video), "video");
    EXPECT_EQ(category_name(FileCategory::other), "other");
    // The index follows from a category's place in the order, so inserting or moving one ahead of
    // archive breaks this.
    EXPECT_EQ(category_index(FileCategory::archive), 5u);
    EXPECT_EQ(kCategoryNames.size(), 8u);
}

}  // namespace
}  // namespace quillbay
