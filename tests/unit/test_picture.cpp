/*
 * Tests how a chosen picture becomes the text a property record stores. pictureToStore returns a
 * path relative to the data folder for a picture inside it, and the full path when that fits
 * kStorablePictureLength. Otherwise it returns the name of a copy in the pictures folder once the
 * user agrees, or nothing when the user declines. picturePathOnDisk turns stored text back into a
 * path on disk.
 */
#include "platform/scripted_prompter.h"
#include "properties/picture.h"
#include "unit/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace rw;
using rw::test::TempFolder;
namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, so pictures can sit at any depth; distinct bytes let a test
// tell copies apart.
fs::path makePicture(const fs::path& path, const std::string& bytes = "GIF89a picture")
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

}  // namespace

TEST(PicturePath, StoredWholeRelativeToTheDataFolderOrAsItStands)
{
    TempFolder data;
    TempFolder elsewhere;
    ScriptedPrompter prompter;

    // Inside the data folder: relative, however deep the folder itself lies.
    const fs::path inside = makePicture(data / "photos/front.jpg");
    EXPECT_EQ(pictureToStore(data.path(), inside, prompter), "photos/front.jpg");
    EXPECT_EQ(picturePathOnDisk(data.path(), "photos/front.jpg"), data / "photos/front.jpg");

    // Elsewhere and short enough: the full path.
    const fs::path outside = makePicture(elsewhere / "a.jpg");
    // The premise is checked first, since a long temporary folder path would leave the full-path
    // case untested.
    ASSERT_LE(outside.string().size(), kStorablePictureLength);
    EXPECT_EQ(pictureToStore(data.path(), outside, prompter), outside.string());
    EXPECT_EQ(picturePathOnDisk(data.path(), outside.string()), outside);
    EXPECT_TRUE(prompter.asked.empty());
    // No picture here needed copying, so the pictures folder is never created.
    EXPECT_FALSE(data.exists(kPicturesFolder));
}

TEST(PicturePath, TooLongIsCopiedIntoThePicturesFolderNeverCut)
{
    TempFolder data;
    TempFolder elsewhere;
    const fs::path longFolder = elsewhere / "holiday photographs of the houses" / "2026";
    const fs::path chosen = makePicture(longFolder / "a rather long picture file name.jpg");
    ASSERT_GT(chosen.string().size(), 50u);

    ScriptedPrompter no({Answer::No});
    // A No answer stores nothing and copies nothing, after exactly one question.
    EXPECT_EQ(pictureToStore(data.path(), chosen, no), std::nullopt);
    EXPECT_EQ(no.texts(), std::vector<std::string>{kCopyPictureQuestion});
    EXPECT_FALSE(data.exists(kPicturesFolder));

    // One Yes is scripted for each of the three calls below.
    ScriptedPrompter yes({Answer::Yes, Answer::Yes, Answer::Yes});
    const auto stored = pictureToStore(data.path(), chosen, yes);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(*stored, "Pictures/a rather long picture file name.jpg");
    EXPECT_EQ(data.read(*stored), "GIF89a picture");

    // The same picture again uses the copy; another picture of that name gets its own.
    EXPECT_EQ(pictureToStore(data.path(), chosen, yes), stored);
    const fs::path other = makePicture(elsewhere / "holiday photographs of the houses" / "2027" /
                                           "a rather long picture file name.jpg",
                                       "another picture");
    const auto second = pictureToStore(data.path(), other, yes);
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(*second, *stored);
    EXPECT_LE(second->size(), kStorablePictureLength);
    EXPECT_EQ(data.read(*second), "another picture");
    EXPECT_EQ(data.read(*stored), "GIF89a picture");
}

TEST(PicturePath, NamesTheRecordCannotHoldAreCopiedUnderAPlainName)
{
    TempFolder data;
    // The name holds non-ASCII characters and is too long, so it is copied even though it lies
    // inside the data folder.
    const fs::path chosen =
        makePicture(data / "東京 and a file name far too long to fit in the field.jpeg");
    ScriptedPrompter yes({Answer::Yes});
    const auto stored = pictureToStore(data.path(), chosen, yes);
    ASSERT_TRUE(stored.has_value());
    EXPECT_LE(stored->size(), kStorablePictureLength);
    // The copy's name starts with Pictures/ and keeps the five-character .jpeg ending.
    EXPECT_EQ(stored->rfind("Pictures/", 0), 0u);
    EXPECT_EQ(stored->substr(stored->size() - 5), ".jpeg");
    EXPECT_EQ(data.read(*stored), "GIF89a picture");
}
