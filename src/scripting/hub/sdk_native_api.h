// Facade of another host platform's native SDK functions. This client has
// none of them: every member answers the fixed value the scripts expect from
// a platform without them, and sign-in callbacks are never called.
#pragma once

#include <optional>
#include <string>

class SDKNativeAPI {
 public:
  static void showHostMainWindow();
  static void NotifyToCocos(const std::string& msg);
  // null: no launch command.
  static std::optional<std::string> getLaunchCMD();
  static std::string getCFBundleShortVersionString();
  static std::string getCFBundleVersion();
  static std::string getCFBundleIdentifier();
  static void signInWithApple();
  static void initATAuthSDK();
  static bool checkATAuthSIM();
  static void signInWithATAuthSDK();
  static void intiTencentSDK();
  static void signInLoginTencent();
  static void signInWithWX();
  static void initWeChatSDK();
  static bool isInstalledWeChat();
  static std::string getAdvertisingTrackingAuthorityStatus();
  static std::string getIDFV();
  static std::string getIDFA();
  static std::string getIOSModel();
  static std::string getPhoneVersion();
  static std::string getSaveInKeychainValue(const std::string& key);
  static void saveValueInKeychain(const std::string& key, const std::string& value);
  static void removeValueInKeychain(const std::string& key);
  static std::string isNotificationEnabled();
  static void gotoNotificationSetting();
  static void onManualSetNotificationPermissions();
  static std::string getBootTimeInSec();
  static std::string getCountryCode();
  static std::string getLanguage();
  static std::string getDeviceName();
  static std::string getCarrierInfo();
  static std::string getMemory();
  static std::string getDisk();
  static std::string getSysFileTime();
  static std::string getTimeZone();
  static std::string getModel();
  static std::string getMntId();
  static std::string getFileInitTime();
};
