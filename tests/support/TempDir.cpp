/*
 * Creates the folder with mkdtemp and throws when that fails; removal ignores errors.
 */
#include "support/TempDir.h"

#include <stdexcept>
#include <stdlib.h>
#include <string>
#include <system_error>

namespace tests {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "restaurant-rush-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    m_path = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace tests
