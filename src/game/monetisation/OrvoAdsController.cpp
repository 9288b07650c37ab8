/*
 * Keeps a cached list of cross-promotion campaigns with their creative files, and shows them as
 * interstitials or reward videos. After a delay, Start's sequence loads the cache, asks the
 * service for a new list, stores it and downloads creatives one at a time. The show methods pick
 * from campaigns whose files are on disk, hand the creative and the callbacks to a view, and
 * report the showing. m_busy covers the whole refresh, so each path that ends it must clear the
 * flag.
 */
#include "game/monetisation/OrvoAdsController.h"

#include <stdexcept>
#include <utility>

#include "game/account/OnlineAddress.h"
#include "game/core/LongLivedInstance.h"
#include "game/data/JsonFields.h"
#include "game/monetisation/OrvoAdsViews.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"
#include "platform/services/IHttpClient.h"
#include "platform/services/Url.h"

namespace game {
namespace {

// The service tells platforms apart: 1 Android, 2 everything else.
constexpr int kOs = 2;

// The number that starts the text counts: "7" gives 7. An empty text, one without a leading number
// or one too large for int makes stoi throw, and then the report carries 0.
int TypeNumber(const std::string& type)
{
    try {
        return std::stoi(type);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

OrvoAdsController* OrvoAdsController::Instance(engine::Engine& engine)
{
    return engine.Instance<OrvoAdsController>();
}

// The component's own address wins over the game's general service address. An empty result means
// no service, which callers must test for.
std::string OrvoAdsController::ServiceAddress() const
{
    if (!serviceAddress.empty()) {
        return serviceAddress;
    }
    return OnlineAddress::Service(GetEngine()).value_or("");
}

void OrvoAdsController::Start()
{
    // A later copy that does not get the claim stops here and starts no refresh.
    if (!ClaimLongLivedInstance(*this, "cross-promotion provider")) {
        return;
    }
    m_busy = true;
    StartSequence(IEStart());
}

engine::Sequence OrvoAdsController::IEStart()
{
    co_await engine::WaitSeconds(kStartDelay);
    // The cache is loaded before the service is looked at, so campaigns can be shown even when no
    // list can be fetched.
    LoadCache();
    services::IHttpClient* http = GetEngine().Service<services::IHttpClient>();
    const std::string address = ServiceAddress();
    if (address.empty() || !http) {
        LOG_INFO << "No cross-promotion service is configured; the cached campaigns stay in use";
        m_busy = false;
        co_return;
    }
    const std::string url = address + std::string(GET_ADS_LIST_URL) + "?appId=" + appKey +
                            "&os=" + std::to_string(kOs);
    if (!orvo::IsAllowedAddress(url)) {
        LOG_WARNING << "The cross-promotion service " << services::Url::Redacted(url)
                    << " is neither https nor on this machine; nothing is fetched";
        m_busy = false;
        co_return;
    }
    // The callback captures this, so a weak pointer to m_alive goes with the request to tie it to
    // this object's lifetime. Any further request whose callback uses this needs it as well.
    http->Get(url, {}, std::weak_ptr<void>(m_alive), [this](const services::HttpResponse& response) {
        if (!response.ok) {
            LOG_WARNING << "Cross-promotion list failed: " << response.error;
            m_busy = false;
            return;
        }
        OnListReply(response.body);
    });
}

// Starts from an empty collection, so a missing, unreadable or unparsable file leaves no
// campaigns.
void OrvoAdsController::LoadCache()
{
    const auto* files = GetEngine().Service<services::Files>();
    m_campaigns = {};
    if (!files) {
        LOG_WARNING << "No files service; the cross-promotion cache is not read";
        return;
    }
    // OnListReply writes the new list only to a bound file, so this must have run before a reply
    // is handled.
    m_file.Bind(*files);
    const SaveFile::ReadResult read = m_file.Read(*files);
    // No cache file yet is a normal case and is not logged.
    if (read.status == SaveFile::ReadStatus::Missing) {
        return;
    }
    if (read.status != SaveFile::ReadStatus::Read) {
        LOG_ERROR << "Cross-promotion cache unreadable: " << read.error;
        return;
    }
    const std::optional<json::Json> parsed = json::Parse(read.text, kCacheFile);
    if (!parsed) {
        return;
    }
    m_campaigns.ReadJson(*parsed);
}

void OrvoAdsController::OnListReply(const std::string& body)
{
    const std::optional<json::Json> parsed = json::Parse(body, "the cross-promotion list");
    AdsCampaignCollection reply;
    if (parsed) {
        reply.ReadJson(*parsed);
    }
    if (!parsed || !reply.hasResult) {
        LOG_WARNING << "The cross-promotion list has no campaigns; the cached ones stay in use";
        m_busy = false;
        return;
    }
    // A campaign is fetched again in full when it is new (id and time) or some creative of it has no file.
    m_downloads.clear();
    m_nextDownload = 0;
    for (const AdsCampaign& campaign : reply.result) {
        bool known = false;
        for (const AdsCampaign& cached : m_campaigns.result) {
            // Compared with the old list, so this loop has to run before m_campaigns is replaced
            // below. The same id with a different time counts as new, and all of that campaign's
            // creatives are queued.
            known = known || (cached.id == campaign.id && cached.time == campaign.time);
        }
        bool complete = true;
        for (const AdsElement& element : campaign.arrImages) {
            complete = complete && IsAvailable(element);
        }
        if (!known || !complete) {
            m_downloads.insert(m_downloads.end(), campaign.arrImages.begin(), campaign.arrImages.end());
        }
    }
    m_campaigns = std::move(reply);
    // Saved before the downloads run, so the list can name creatives that have no file yet;
    // IsAvailable keeps those from being shown. If the run ends early, the next refresh finds the
    // campaign incomplete and queues it again, provided the service still lists it.
    if (const auto* files = GetEngine().Service<services::Files>(); files && m_file.IsBound()) {
        m_file.Write(*files, m_campaigns.ToText());
    }
    DownloadNext();
}

void OrvoAdsController::DownloadNext()
{
    services::IHttpClient* http = GetEngine().Service<services::IHttpClient>();
    while (m_nextDownload < m_downloads.size()) {
        // The index moves on before the request, so a failed creative is not tried again in this
        // pass. The element is copied because the callback needs it after this call has returned.
        const AdsElement element = m_downloads[m_nextDownload++];
        if (!orvo::IsCreativeFileName(element.name)) {
            LOG_WARNING << "Creative name \"" << element.name.substr(0, orvo::kMaxNameLength)
                        << "\" is not a plain file name with a known extension; it is skipped";
            continue;
        }
        if (!orvo::IsAllowedAddress(element.url)) {
            LOG_WARNING << "Creative " << element.name << " comes from " << services::Url::Redacted(element.url)
                        << ", neither https nor this machine; it is skipped";
            continue;
        }
        if (!http) {
            break;
        }
        // One after another: the next starts when this one has ended, whatever its outcome.
        http->Get(element.url, {}, std::weak_ptr<void>(m_alive), [this, element](const services::HttpResponse& response) {
            if (!response.ok) {
                LOG_WARNING << "Creative " << element.name << " failed to download: " << response.error;
            } else {
                StoreCreative(element, response.body);
            }
            DownloadNext();
        });
        return;
    }
    // Reached when the queue is used up, also when it was empty from the start, or when there is
    // no HTTP service.
    m_busy = false;
}

void OrvoAdsController::StoreCreative(const AdsElement& element, const std::string& body)
{
    // A body of exactly maxCreativeBytes is still stored.
    if (body.size() > maxCreativeBytes) {
        LOG_WARNING << "Fail to cache ads: " << element.name << " is " << body.size() << " bytes, more than the "
                    << maxCreativeBytes << " allowed";
        return;
    }
    const auto* files = GetEngine().Service<services::Files>();
    const std::filesystem::path path = CreativePath(element.name);
    if (!files || path.empty()) {
        return;
    }
    // create_directories reports failure by throwing; a creative that cannot be cached must not
    // stop the downloads after it.
    try {
        std::filesystem::create_directories(path.parent_path());
        // IsAvailable goes by the file's presence alone, so a half-written file would count as
        // ready to show; hence the atomic write.
        if (!files->WriteFileAtomic(path, body)) {
            LOG_WARNING << "Fail to cache ads " << element.name;
        }
    } catch (const std::exception& error) {
        LOG_WARNING << "Fail to cache ads " << error.what();
    }
}

// The name is checked here again, so names read from the cache file get the same test as those in
// a fresh reply. An empty path means that the creative cannot be used.
std::filesystem::path OrvoAdsController::CreativePath(std::string_view name) const
{
    const auto* files = GetEngine().Service<services::Files>();
    if (!files || !orvo::IsCreativeFileName(name)) {
        return {};
    }
    return files->DataPath(std::string(kCreativeFolder) + "/" + std::string(name));
}

bool OrvoAdsController::IsAvailable(const AdsElement& element) const
{
    const std::filesystem::path path = CreativePath(element.name);
    std::error_code error;
    // The overload with an error code returns false on a file system error instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Returns copies in which targetUrl and id are the campaign's, not the creative's own. StillFor
// and the reports depend on this, as both use the element's id as the campaign id.
std::vector<AdsElement> OrvoAdsController::GetAdsElementWithType(std::string_view type) const
{
    std::vector<AdsElement> found;
    for (const AdsCampaign& campaign : m_campaigns.result) {
        for (const AdsElement& element : campaign.arrImages) {
            if (element.type == type && IsAvailable(element)) {
                AdsElement listed = element;
                listed.targetUrl = campaign.targetUrl;
                listed.id = campaign.id;
                found.push_back(std::move(listed));
            }
        }
    }
    return found;
}

// Finds a picture from the video's own campaign, preferring landscape, then vertical, then the
// icon. The video must come from GetAdsElementWithType, because the ids compared are campaign ids.
// An empty path means that the campaign has no picture on disk.
std::filesystem::path OrvoAdsController::StillFor(const AdsElement& video) const
{
    for (std::string_view type : {orvo::kInterstitialLandscape, orvo::kInterstitialVertical, orvo::kIcon}) {
        for (const AdsElement& element : GetAdsElementWithType(type)) {
            // The service's type does not settle the file format, so a video file listed as an
            // interstitial is passed over.
            if (element.id == video.id && !orvo::IsVideoFileName(element.name)) {
                return CreativePath(element.name);
            }
        }
    }
    return {};
}

bool OrvoAdsController::IsOnline() const
{
    const auto* device = GetEngine().Service<services::Device>();
    return device && device->IsInternetReachable();
}

bool OrvoAdsController::IsInterstitialAdsReady() const
{
    return !GetAdsElementWithType(orvo::kInterstitialLandscape).empty() ||
           !GetAdsElementWithType(orvo::kInterstitialVertical).empty();
}

bool OrvoAdsController::IsVideoRewardAdsReady() const
{
    const bool any = !GetAdsElementWithType(orvo::kVideoLandscape).empty() ||
                     !GetAdsElementWithType(orvo::kVideoVertical).empty();
    // Offline, a reward video is ready only while m_canShowRewardOffline is set; ShowVideoAds
    // clears it, and nothing here sets it again.
    return any && (IsOnline() || m_canShowRewardOffline);
}

bool OrvoAdsController::IsShowing() const
{
    // Looks for a live view instead of keeping a flag, so there is nothing to reset when a view
    // goes away.
    return GetEngine().FindObjectOfType<OrvoInterstitialAds>() || GetEngine().FindObjectOfType<OrvoVideoAds>();
}

engine::Object* OrvoAdsController::MakeView(const std::string& templateName)
{
    engine::Object* view = GetEngine().Instantiate(templateName);
    if (!view) {
        LOG_WARNING << "Cross-promotion view template \"" << templateName << "\" is missing; nothing is shown";
    }
    return view;
}

void OrvoAdsController::ShowInterstitial(std::function<void()> onIntersAdsClosed)
{
    std::vector<AdsElement> candidates = GetAdsElementWithType(orvo::kInterstitialLandscape);
    const std::vector<AdsElement> vertical = GetAdsElementWithType(orvo::kInterstitialVertical);
    candidates.insert(candidates.end(), vertical.begin(), vertical.end());
    // Without a candidate neither a view nor a callback follows, so ask IsInterstitialAdsReady
    // first.
    if (candidates.empty()) {
        return;
    }
    // One draw covers both orientations, and the type of the chosen creative then selects the
    // template. The reference stays valid because candidates is not changed after this.
    const AdsElement& element =
        candidates[static_cast<std::size_t>(GetEngine().Rand().Range(0, static_cast<int>(candidates.size())))];
    const bool landscape = element.type == orvo::kInterstitialLandscape;
    engine::Object* view = MakeView(landscape ? landscapeInterstitialAdsTemplate : verticalInterstitialAdsTemplate);
    auto* ads = view ? view->GetComponent<OrvoInterstitialAds>() : nullptr;
    if (!ads) {
        // The broker waits for the close: it must still come.
        if (onIntersAdsClosed) {
            onIntersAdsClosed();
        }
        return;
    }
    ads->element = element;
    ads->onClosed = std::move(onIntersAdsClosed);
    // Reported once the view has its creative, so a show that failed above is not counted.
    UpdateAdsCampaign(element.id, orvo::kActShown, element.type);
}

void OrvoAdsController::ShowVideoAds(std::function<void()> onUserEarnedReward, std::function<void()> onAdClosed)
{
    if (!IsOnline()) {
        if (!m_canShowRewardOffline) {
            return;
        }
        // Uses up the offline allowance; a later call without a connection returns above.
        m_canShowRewardOffline = false;
    }
    std::vector<AdsElement> candidates = GetAdsElementWithType(orvo::kVideoLandscape);
    const std::vector<AdsElement> vertical = GetAdsElementWithType(orvo::kVideoVertical);
    candidates.insert(candidates.end(), vertical.begin(), vertical.end());
    if (candidates.empty()) {
        return;
    }
    const AdsElement& element =
        candidates[static_cast<std::size_t>(GetEngine().Rand().Range(0, static_cast<int>(candidates.size())))];
    const bool landscape = element.type == orvo::kVideoLandscape;
    engine::Object* view = MakeView(landscape ? landscapeVideoAdsTemplate : verticalVideoAdsTemplate);
    auto* ads = view ? view->GetComponent<OrvoVideoAds>() : nullptr;
    if (!ads) {
        if (onAdClosed) {
            onAdClosed();
        }
        return;
    }
    ads->element = element;
    ads->still = StillFor(element);
    // The view calls one of the two; the broker hears every show end with a close, after the reward if earned.
    ads->onEarned = [earned = std::move(onUserEarnedReward), closed = onAdClosed] {
        if (earned) {
            earned();
        }
        if (closed) {
            closed();
        }
    };
    ads->onClosed = std::move(onAdClosed);
    UpdateAdsCampaign(element.id, orvo::kActShown, element.type);
}

void OrvoAdsController::LoadInterstitial()
{
    // Creatives come from the refresh that Start begins, so there is no separate load step, and
    // calling this is a programming error.
    throw std::logic_error("the cross-promotion provider does not load interstitials");
}

void OrvoAdsController::LoadRewardedVideo()
{
    throw std::logic_error("the cross-promotion provider does not load rewarded videos");
}

// A report is sent once and never repeated; with no usable address or HTTP client it is dropped
// without a log line.
void OrvoAdsController::UpdateAdsCampaign(const std::string& campId, int act, const std::string& type)
{
    services::IHttpClient* http = GetEngine().Service<services::IHttpClient>();
    const std::string address = ServiceAddress();
    if (address.empty() || !http) {
        return;
    }
    const std::string url = address + std::string(UPDATE_CAMP_URL);
    if (!orvo::IsAllowedAddress(url)) {
        return;
    }
    AdsCampaignStatus status;
    status.appId = appKey;
    if (const auto* device = GetEngine().Service<services::Device>()) {
        status.deviceId = device->UniqueIdentifier();
    }
    status.campId = campId;
    status.os = kOs;
    status.act = act;
    status.type = TypeNumber(type);
    // Reports carry the device id: only the outcome is logged.
    http->PostJson(url, status.ToText(), {}, [](const services::HttpResponse& response) {
        LOG_INFO << "Status Code: " << response.status;
    });
}

bool OrvoAdsController::OpenLink(const std::string& url) const
{
    if (!orvo::IsOpenableLink(url)) {
        LOG_WARNING << "A cross-promotion link that is not http or https is not opened: "
                    << services::Device::LoggableUrl(url);
        return false;
    }
    auto* device = GetEngine().Service<services::Device>();
    // False also covers a missing device service, so true means that the device accepted the link.
    return device && device->OpenUrl(url);
}

}  // namespace game
