/*
 * Records links that pass the shared URL check and answers the configured result.
 */
#include "platform/services/FakeDevice.h"

namespace services {

bool FakeDevice::OpenUrl(const std::string& url)
{
    if (!IsOpenableUrl(url)) {
        return false;
    }
    m_openedUrls.push_back(url);
    return m_openUrlSucceeds;
}

}  // namespace services
