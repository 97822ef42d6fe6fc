/*
 * Turns a JSON document into PublisherSettings, treating each key on its own so that one bad value
 * costs only that setting. Load reads and parses the file and hands the result to FromJson, which
 * starts from the defaults and overwrites a field only after its value has passed a check. The
 * https check is also one that OpenUrl applies before it opens a page.
 */
#include "game/publisher_sdk/publisher_settings.h"

#include "engine/core/log.h"
#include "engine/resources/resources.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace yoink {

namespace {

// A value shown in a message: JSON text, cut short so a huge value stays readable.
std::string Shown(const nlohmann::json& v) {
  std::string s = v.dump();
  // A text of 80 characters passes whole; one of 81 becomes 77 plus three dots, again 80.
  if (s.size() > 80) s = s.substr(0, 77) + "...";
  return s;
}

// Borrows its three references, so it must not outlive the FromJson call. Its methods leave `out`
// alone when the key is missing or its value is bad, which is how a default survives.
struct Reader {
  const nlohmann::json& doc;
  const std::string& file;
  Log& log;

  void Bad(std::string_view key, const nlohmann::json& v, std::string_view what) {
    log.Warning("{}: {}: {} is {}; using the default", file, key, Shown(v), what);
  }

  void Url(const char* key, std::string& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_string() || !IsHttpsUrl(it->get<std::string>())) {
      Bad(key, *it, "not an https address");
      return;
    }
    out = it->get<std::string>();
  }

  template <size_t N>
  void Tokens(const char* key, std::array<std::string, N>& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_array()) {
      Bad(key, *it, "not a list of tokens");
      return;
    }
    // A wrong count does not reject the list. With 3 tokens for 6 slots, slots 0 to 2 are filled
    // and the rest stay empty; with 8, the last two are ignored.
    if (it->size() != N)
      log.Warning("{}: {}: {} tokens where {} are expected; the missing ones send nothing", file, key, it->size(), N);
    for (size_t i = 0; i < N && i < it->size(); ++i) {
      const nlohmann::json& t = (*it)[i];
      if (t.is_string() && IsAttributionToken(t.get<std::string>())) {
        out[i] = t.get<std::string>();
      } else {
        Bad(std::string(key) + "[" + std::to_string(i) + "]", t, "not six lower-case letters or digits");
      }
    }
  }

  void Seconds(const char* key, float& out, float max) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    // The type is tested before get<double>(), which throws on a non-number. Both bounds are
    // accepted: with a max of 60, 60 passes and 60.5 does not.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 || it->get<double>() > max) {
      Bad(key, *it, fmt::format("not a number of seconds from 0 to {}", max));
      return;
    }
    out = it->get<float>();
  }
};

// The name gets joined to the Config folder, so separators and a leading dot are refused:
// "remote.json" passes, "../remote.json" and ".json" do not.
bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name.front() == '.' || name.size() > 64) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return name.ends_with(".json");
}

}  // namespace

std::optional<AdsMode> ParseAdsMode(std::string_view text) {
  if (text == "load") return AdsMode::Load;
  if (text == "ready") return AdsMode::Ready;
  if (text == "never") return AdsMode::Never;
  if (text == "fail") return AdsMode::Fail;
  return std::nullopt;
}

std::string_view AdsModeName(AdsMode mode) {
  switch (mode) {
    case AdsMode::Load: return "load";
    case AdsMode::Ready: return "ready";
    case AdsMode::Never: return "never";
    case AdsMode::Fail: return "fail";
  }
  // Reached only by a value that matches none of the enumerators.
  return "load";
}

bool IsAttributionToken(std::string_view token) {
  if (token.size() != 6) return false;
  for (char c : token)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

bool IsHttpsUrl(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (!url.starts_with(scheme) || url.size() == scheme.size()) return false;
  const char first = url[scheme.size()];
  if (first == '/' || first == '.' || first == ':' || first == '@') return false;
  for (char c : url) {
    // Where char is signed, bytes from 0x80 up are negative and would be caught by the test for
    // 0x20 and below; the cast lets them through.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7F || c == '"' || c == '\\' || c == '<' || c == '>' || c == '`') return false;
  }
  return true;
}

PublisherSettings PublisherSettings::Load(const Resources& resources, Log& log) {
  const std::string label = std::string(kResourcePath) + ".json";
  try {
    const std::string text = resources.ReadText(kResourcePath, ".json");
    return FromJson(Resources::ParseJson(text, label), label, log);
  } catch (const std::exception& e) {
    log.Error("Publisher settings not loaded, every setting keeps its default: {}", e.what());
    return {};
  }
}

PublisherSettings PublisherSettings::FromJson(const nlohmann::json& doc, const std::string& fileLabel, Log& log) {
  PublisherSettings s;
  if (!doc.is_object()) {
    log.Error("{}: expected an object of settings, found {}; every setting keeps its default", fileLabel, Shown(doc));
    return s;
  }
  static constexpr std::string_view kKnown[] = {"gameStorePage", "developerStorePage", "privacyPage", "levelTokens",
                                                "rewardedTokens", "houseAdSeconds", "houseAdLoadSeconds", "adsMode",
                                                "remoteConfigSource"};
  // Catches misspelt keys, which would otherwise leave a default in place without a word.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    bool known = false;
    for (std::string_view k : kKnown) known = known || it.key() == k;
    if (!known) log.Warning("{}: {}: unknown setting, ignored", fileLabel, it.key());
  }

  Reader r{doc, fileLabel, log};
  r.Url("gameStorePage", s.gameStorePage);
  r.Url("developerStorePage", s.developerStorePage);
  r.Url("privacyPage", s.privacyPage);
  r.Tokens("levelTokens", s.levelTokens);
  r.Tokens("rewardedTokens", s.rewardedTokens);
  r.Seconds("houseAdSeconds", s.houseAdSeconds, 60.0f);
  r.Seconds("houseAdLoadSeconds", s.houseAdLoadSeconds, 30.0f);
  if (auto it = doc.find("adsMode"); it != doc.end()) {
    std::optional<AdsMode> mode = it->is_string() ? ParseAdsMode(it->get<std::string>()) : std::nullopt;
    if (mode) s.adsMode = *mode;
    else r.Bad("adsMode", *it, "not one of \"load\", \"ready\", \"never\", \"fail\"");
  }
  if (auto it = doc.find("remoteConfigSource"); it != doc.end()) {
    // An empty text is accepted without a warning: it is the way to say there is no source.
    if (it->is_string() && (it->get<std::string>().empty() || IsPlainFileName(it->get<std::string>())))
      s.remoteConfigSource = it->get<std::string>();
    else
      r.Bad("remoteConfigSource", *it, "not a .json file name inside Config");
  }
  return s;
}

bool PublisherSettings::IsSettingsUrl(std::string_view url) const {
  // Unset pages are empty strings, so an empty address would otherwise equal one of them.
  if (url.empty()) return false;
  return url == gameStorePage || url == developerStorePage || url == privacyPage;
}

}  // namespace yoink
