/*
 * Answers each call at once with a constant, keeping no state and ignoring its arguments. No call
 * depends on an earlier one, so they may come in any order. What a caller must heed is the kind of
 * constant: no value, empty text, the word "false" and a real boolean are four different answers.
 */
#include "scripting/hub/sdk_native_api.h"

void SDKNativeAPI::showHostMainWindow() {}
void SDKNativeAPI::NotifyToCocos(const std::string&) {}
// No value at all, unlike the empty text of the getters below, so a caller has to test for it
// before using it as text.
std::optional<std::string> SDKNativeAPI::getLaunchCMD() { return std::nullopt; }
std::string SDKNativeAPI::getCFBundleShortVersionString() { return {}; }
std::string SDKNativeAPI::getCFBundleVersion() { return {}; }
std::string SDKNativeAPI::getCFBundleIdentifier() { return {}; }
void SDKNativeAPI::signInWithApple() {}
void SDKNativeAPI::initATAuthSDK() {}
bool SDKNativeAPI::checkATAuthSIM() { return true; }
void SDKNativeAPI::signInWithATAuthSDK() {}
void SDKNativeAPI::intiTencentSDK() {}
void SDKNativeAPI::signInLoginTencent() {}
void SDKNativeAPI::signInWithWX() {}
void SDKNativeAPI::initWeChatSDK() {}
bool SDKNativeAPI::isInstalledWeChat() { return false; }
std::string SDKNativeAPI::getAdvertisingTrackingAuthorityStatus() { return {}; }
std::string SDKNativeAPI::getIDFV() { return {}; }
std::string SDKNativeAPI::getIDFA() { return {}; }
std::string SDKNativeAPI::getIOSModel() { return {}; }
std::string SDKNativeAPI::getPhoneVersion() { return {}; }
std::string SDKNativeAPI::getSaveInKeychainValue(const std::string&) { return {}; }
// Drops both key and value: getSaveInKeychainValue still gives empty text for the same key right
// afterwards.
void SDKNativeAPI::saveValueInKeychain(const std::string&, const std::string&) {}
void SDKNativeAPI::removeValueInKeychain(const std::string&) {}
// Text, not a boolean. Lua counts any string as true, so a script has to compare the result with
// "false".
std::string SDKNativeAPI::isNotificationEnabled() { return "false"; }
void SDKNativeAPI::gotoNotificationSetting() {}
void SDKNativeAPI::onManualSetNotificationPermissions() {}
std::string SDKNativeAPI::getBootTimeInSec() { return {}; }
std::string SDKNativeAPI::getCountryCode() { return {}; }
std::string SDKNativeAPI::getLanguage() { return {}; }
std::string SDKNativeAPI::getDeviceName() { return {}; }
std::string SDKNativeAPI::getCarrierInfo() { return {}; }
std::string SDKNativeAPI::getMemory() { return {}; }
std::string SDKNativeAPI::getDisk() { return {}; }
std::string SDKNativeAPI::getSysFileTime() { return {}; }
std::string SDKNativeAPI::getTimeZone() { return {}; }
std::string SDKNativeAPI::getModel() { return {}; }
std::string SDKNativeAPI::getMntId() { return {}; }
std::string SDKNativeAPI::getFileInitTime() { return {}; }
