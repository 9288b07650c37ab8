/*
 * Checks that FileSecureStore keeps credentials from one run to the next in a file closed to other
 * users, and that a damaged file is set aside. Opening several stores on one Files object plays
 * the part of separate runs.
 */
#include "platform/services/SecureStore.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "platform/services/Files.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

TEST(FileSecureStoreTest, KeepsCredentialsInAnOwnerOnlyFileAcrossRuns)
{
    tests::TempDir folder;
    services::Files files(folder.Path(), folder.Path());
    {
        services::FileSecureStore store(files);
        store.Set("facebook_token", "s3cret");
    }
    const fs::path path = folder / std::string(services::FileSecureStore::kFileName);
    ASSERT_TRUE(fs::exists(path));
    const fs::perms mode = fs::status(path).permissions();
    // Masks out the owner's bits; a single permission left for group or others fails the test.
    EXPECT_EQ(mode & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);

    services::FileSecureStore again(files);
    EXPECT_EQ(again.Get("facebook_token"), "s3cret");
    again.Erase("facebook_token");
    // A fresh store reads the file while `again` is still alive, so the erase must already be on
    // disk.
    EXPECT_FALSE(services::FileSecureStore(files).Get("facebook_token"));
}

TEST(FileSecureStoreTest, DamagedFileIsKeptAsideAndReadsEmpty)
{
    tests::TempDir folder;
    services::Files files(folder.Path(), folder.Path());
    const fs::path path = folder / std::string(services::FileSecureStore::kFileName);
    ASSERT_TRUE(files.WriteFileAtomic(path, "{not json"));
    services::FileSecureStore store(files);
    EXPECT_FALSE(store.Get("facebook_token"));
    EXPECT_TRUE(fs::exists(path.string() + ".bad"));
}

}  // namespace
