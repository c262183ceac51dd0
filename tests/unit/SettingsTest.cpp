// The settings as data: what is read from an environment, the addresses formed from the site,
// and the messages for values that cannot be used.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "Settings.h"

namespace {

using namespace std::chrono_literals;

Settings Read(const std::map<std::string, std::string>& environment) {
  return ReadSettings([&](const char* name) -> const char* {
    const auto it = environment.find(name);
    return it == environment.end() ? nullptr : it->second.c_str();
  });
}

// The message Check raises, or "" when it raises none.
std::string Fault(const Settings& settings) {
  try {
    settings.Check();
    return "";
  } catch (const SettingError& error) {
    return error.what();
  }
}

TEST(Settings, DefaultsToTheMinistrysSiteOverHttps) {
  const Settings settings = Read({});
  EXPECT_EQ(settings.site, "https://mfinante.gov.ro/apps");
  EXPECT_EQ(settings.LookupPageUrl(),
            u"https://mfinante.gov.ro/apps/agenticod.html?pagina=domenii");
  EXPECT_EQ(settings.CaptchaImageUrl(), "https://mfinante.gov.ro/apps/kaptcha.jpg");
  EXPECT_EQ(settings.loadTimeout, 30000ms);
  EXPECT_EQ(settings.submitTimeout, 30000ms);
  EXPECT_EQ(settings.scriptTimeout, 10000ms);
  EXPECT_EQ(settings.downloadTimeout, 15000ms);
  // The laid-out settle times.
  EXPECT_EQ(settings.captchaSettle, 2000ms);
  EXPECT_EQ(settings.resultSettle, 2000ms);
  EXPECT_EQ(Fault(settings), "");
  // An empty value is no value.
  EXPECT_EQ(Read({{"PELVORIK_SITE", ""}, {"PELVORIK_LOAD_TIMEOUT_MS", ""}}).site, kDefaultSite);
}

// What a form may post to: the site's scheme, host and port, as the browser writes an origin.
TEST(Settings, TheSitesOriginIsItsSchemeHostAndPort) {
  EXPECT_EQ(Read({}).SiteOrigin(), "https://mfinante.gov.ro");
  EXPECT_EQ(Read({{"PELVORIK_SITE", "http://127.0.0.1:8765/a/b"}}).SiteOrigin(),
            "http://127.0.0.1:8765");
  EXPECT_EQ(Read({{"PELVORIK_SITE", "HTTPS://Mfinante.GOV.ro:443/Apps/"}}).SiteOrigin(),
            "https://mfinante.gov.ro");
  EXPECT_EQ(Read({{"PELVORIK_SITE", "http://[::1]:8080/apps"}}).SiteOrigin(), "http://[::1]:8080");
  EXPECT_THROW(Read({{"PELVORIK_SITE", "ftp://example.test"}}).SiteOrigin(), SettingError);
}

TEST(Settings, FormsTheAddressesFromTheSiteAsWritten) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::u16string lookup;
    std::string captcha;
  };
  for (const Case& c : std::vector<Case>{
           {{{"PELVORIK_SITE", "http://127.0.0.1:8765"}},
            u"http://127.0.0.1:8765/agenticod.html?pagina=domenii",
            "http://127.0.0.1:8765/kaptcha.jpg"},
           {{{"PELVORIK_SITE", "https://example.test/a/b/"}},
            u"https://example.test/a/b/agenticod.html?pagina=domenii",
            "https://example.test/a/b/kaptcha.jpg"},
           {{{"PELVORIK_SITE", "http://[::1]:8080/apps"}},
            u"http://[::1]:8080/apps/agenticod.html?pagina=domenii",
            "http://[::1]:8080/apps/kaptcha.jpg"},
           // The older setting names the host alone; the whole address wins over it.
           {{{"PELVORIK_HOST", "Example.test:81"}},
            u"http://Example.test:81/agenticod.html?pagina=domenii",
            "http://Example.test:81/kaptcha.jpg"},
           // The browser writes the port plainly, left out when it is the scheme's own, and IPv6
           // addresses short; the addresses are formed so, to be known as the page's.
           {{{"PELVORIK_SITE", "HTTPS://Mfinante.GOV.ro:443/Apps/"}},
            u"HTTPS://Mfinante.GOV.ro/Apps/agenticod.html?pagina=domenii",
            "HTTPS://Mfinante.GOV.ro/Apps/kaptcha.jpg"},
           {{{"PELVORIK_SITE", "http://[::ABCD]:8080"}},
            u"http://[::abcd]:8080/agenticod.html?pagina=domenii",
            "http://[::abcd]:8080/kaptcha.jpg"},
           {{{"PELVORIK_SITE", "http://[0:0:0:0:0:0:0:1]"}},
            u"http://[::1]/agenticod.html?pagina=domenii",
            "http://[::1]/kaptcha.jpg"},
           {{{"PELVORIK_SITE", "http://[1:0:0:2:0:0:0:3]"}},
            u"http://[1:0:0:2::3]/agenticod.html?pagina=domenii",
            "http://[1:0:0:2::3]/kaptcha.jpg"},
           {{{"PELVORIK_SITE", "http://[::ffff:127.0.0.1]"}},
            u"http://[::ffff:7f00:1]/agenticod.html?pagina=domenii",
            "http://[::ffff:7f00:1]/kaptcha.jpg"},
           {{{"PELVORIK_SITE", "http://h/a%20b%2F"}},
            u"http://h/a%20b%2F/agenticod.html?pagina=domenii",
            "http://h/a%20b%2F/kaptcha.jpg"},
           {{{"PELVORIK_SITE", "http://10.0.0.255/x"}},
            u"http://10.0.0.255/x/agenticod.html?pagina=domenii",
            "http://10.0.0.255/x/kaptcha.jpg"},
           {{{"PELVORIK_SITE", "https://example.test:80"}},
            u"https://example.test:80/agenticod.html?pagina=domenii",
            "https://example.test:80/kaptcha.jpg"},
           // A port is up to five digits, leading zeros among them.
           {{{"PELVORIK_SITE", "http://127.0.0.1:00080"}},
            u"http://127.0.0.1/agenticod.html?pagina=domenii",
            "http://127.0.0.1/kaptcha.jpg"},
           {{{"PELVORIK_SITE", "http://127.0.0.1:08765"}},
            u"http://127.0.0.1:8765/agenticod.html?pagina=domenii",
            "http://127.0.0.1:8765/kaptcha.jpg"},
           {{{"PELVORIK_SITE", "http://127.0.0.1:65535"}},
            u"http://127.0.0.1:65535/agenticod.html?pagina=domenii",
            "http://127.0.0.1:65535/kaptcha.jpg"},
           {{{"PELVORIK_HOST", "bad host"}, {"PELVORIK_SITE", "https://site.test/x"}},
            u"https://site.test/x/agenticod.html?pagina=domenii",
            "https://site.test/x/kaptcha.jpg"},
       }) {
    const Settings settings = Read(c.environment);
    SCOPED_TRACE(settings.site);
    EXPECT_EQ(Fault(settings), "");
    EXPECT_EQ(settings.LookupPageUrl(), c.lookup);
    EXPECT_EQ(settings.CaptchaImageUrl(), c.captcha);
  }
}

TEST(Settings, TakesTimeLimitsInWholeMilliseconds) {
  const Settings settings = Read({{"PELVORIK_LOAD_TIMEOUT_MS", "1"},
                                  {"PELVORIK_SUBMIT_TIMEOUT_MS", "2500"},
                                  {"PELVORIK_SCRIPT_TIMEOUT_MS", "2147483647"},
                                  {"PELVORIK_DOWNLOAD_TIMEOUT_MS", "007"}});
  EXPECT_EQ(Fault(settings), "");
  EXPECT_EQ(settings.loadTimeout, 1ms);
  EXPECT_EQ(settings.submitTimeout, 2500ms);
  EXPECT_EQ(settings.scriptTimeout, 2147483647ms);
  EXPECT_EQ(settings.downloadTimeout, 7ms);
  // Leading zeros count for nothing, however many there are.
  EXPECT_EQ(Read({{"PELVORIK_LOAD_TIMEOUT_MS", "00000000000000000000007"}}).loadTimeout, 7ms);
}

TEST(Settings, TakesSettleTimesFromZeroInWholeMilliseconds) {
  struct Case {
    std::string captcha, result;
    std::chrono::milliseconds captchaSettle, resultSettle;
  };
  for (const Case& c : std::vector<Case>{{"0", "0", 0ms, 0ms},
                                         {"0", "", 0ms, 2000ms},
                                         {"", "0", 2000ms, 0ms},
                                         {"1", "2147483647", 1ms, 2147483647ms},
                                         {"0500", "2000", 500ms, 2000ms}}) {
    SCOPED_TRACE(c.captcha + " " + c.result);
    const Settings settings =
        Read({{"PELVORIK_CAPTCHA_SETTLE_MS", c.captcha}, {"PELVORIK_RESULT_SETTLE_MS", c.result}});
    EXPECT_EQ(Fault(settings), "");
    EXPECT_EQ(settings.captchaSettle, c.captchaSettle);
    EXPECT_EQ(settings.resultSettle, c.resultSettle);
  }
}

TEST(Settings, TakesThePageMemoryInWholeMegabytes) {
  struct Case {
    std::string value;
    unsigned megabytes;
  };
  for (const Case& c :
       std::vector<Case>{{"", 1024}, {"128", 128}, {"0300", 300}, {"1048576", 1048576}}) {
    SCOPED_TRACE(c.value);
    const Settings settings = Read({{"PELVORIK_PAGE_MEMORY_MB", c.value}});
    EXPECT_EQ(Fault(settings), "");
    EXPECT_EQ(settings.pageMemoryMb, c.megabytes);
  }
}

TEST(Settings, ABadValueIsAnErrorNamingTheVariableAndWhatIsWrong) {
  const std::string site = "PELVORIK_SITE cannot be used: ";
  const std::string host = "PELVORIK_HOST cannot be used: ";
  const std::string limit =
      " cannot be used: it must be a positive whole number of milliseconds, at most 2147483647.";
  const std::string settle =
      " cannot be used: it must be a whole number of milliseconds from 0 to 2147483647.";
  const std::string memory =
      " cannot be used: it must be a whole number of megabytes from 128 to 1048576.";
  struct Case {
    const char* variable;
    std::string value;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"PELVORIK_SITE", "ftp://mfinante.gov.ro/apps",
            site + "its scheme must be http or https."},
           {"PELVORIK_SITE", "file:///etc", site + "its scheme must be http or https."},
           {"PELVORIK_SITE", "mfinante.gov.ro/apps",
            site + "it must start with http:// or https://."},
           {"PELVORIK_SITE", "https://", site + "it names no host."},
           {"PELVORIK_SITE", "https:///apps", site + "it names no host."},
           {"PELVORIK_SITE", "https://:8080/apps", site + "it names no host."},
           {"PELVORIK_SITE", "https://user:secret@mfinante.gov.ro/apps",
            site + "it must not hold a user name or password."},
           {"PELVORIK_SITE", "https://@mfinante.gov.ro",
            site + "it must not hold a user name or password."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro/apps?x=1",
            site + "it must not hold a query (?) or a fragment (#)."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro/apps#top",
            site + "it must not hold a query (?) or a fragment (#)."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro/my apps",
            site + "it must not hold spaces or control characters."},
           {"PELVORIK_SITE", " https://mfinante.gov.ro",
            site + "it must not hold spaces or control characters."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro/\tapps",
            site + "it must not hold spaces or control characters."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro/apps\n",
            site + "it must not hold spaces or control characters."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro:0",
            site + "its port must be a number from 1 to 65535."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro:65536/apps",
            site + "its port must be a number from 1 to 65535."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro:99999999999999999999",
            site + "its port must be a number from 1 to 65535."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro:/apps",
            site + "its port must be a number from 1 to 65535."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro:44x3",
            site + "its port must be a number from 1 to 65535."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro:-1",
            site + "its port must be a number from 1 to 65535."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro:+443",
            site + "its port must be a number from 1 to 65535."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro:0x1bb",
            site + "its port must be a number from 1 to 65535."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro:000443",
            site + "its port must be a number from 1 to 65535."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro:18446744073709551617",
            site + "its port must be a number from 1 to 65535."},
           {"PELVORIK_SITE", "https://mfinante,gov.ro", site + "its host is not a valid name."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro\\apps",
            site + "its host is not a valid name."},
           {"PELVORIK_SITE", "https://[::1/apps", site + "its host is not a valid name."},
           {"PELVORIK_SITE", "https://[808]:808", site + "its host is not a valid IPv6 address."},
           {"PELVORIK_SITE", "https://[::1::2]", site + "its host is not a valid IPv6 address."},
           {"PELVORIK_SITE", "http://127.1",
            site + "its host must be a name, or an IPv4 address as four numbers (127.0.0.1)."},
           {"PELVORIK_SITE", "http://127.0.0.01",
            site + "its host must be a name, or an IPv4 address as four numbers (127.0.0.1)."},
           {"PELVORIK_SITE", "http://example.0x1f",
            site + "its host must be a name, or an IPv4 address as four numbers (127.0.0.1)."},
           {"PELVORIK_SITE", "http://127.0.0.1.",
            site + "its host must be a name, or an IPv4 address as four numbers (127.0.0.1)."},
           {"PELVORIK_SITE", "https://mfinant\xC4\x83.ro",
            site + "it must be plain ASCII (an international host name in its xn-- form)."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro/a/../apps",
            site + "its path must not hold . or .. segments."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro/%2E/apps",
            site + "its path must not hold . or .. segments."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro//", site + "its path must not end in //."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro/a%",
            site + "its path must use % only in escapes such as %20."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro/a%2g/b",
            site + "its path must use % only in escapes such as %20."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro/apps//",
            site + "its path must not end in //."},
           {"PELVORIK_SITE", "https://mfinante.gov.ro/a\\b",
            site + "its path must not hold the character \\."},
           {"PELVORIK_HOST", "https://mfinante.gov.ro",
            host +
                "it names a host with an optional port, no scheme or path (PELVORIK_SITE takes a "
                "whole address)."},
           {"PELVORIK_HOST", "www.mfinante.ro/apps",
            host +
                "it names a host with an optional port, no scheme or path (PELVORIK_SITE takes a "
                "whole address)."},
           {"PELVORIK_HOST", "user@www.mfinante.ro",
            host + "it must not hold a user name or password."},
           {"PELVORIK_HOST", "www.mfinante.ro:70000",
            host + "its port must be a number from 1 to 65535."},
           {"PELVORIK_HOST", "www.mfinante.ro?a",
            host + "it must not hold a query (?) or a fragment (#)."},
           {"PELVORIK_LOAD_TIMEOUT_MS", "0", std::string("PELVORIK_LOAD_TIMEOUT_MS") + limit},
           {"PELVORIK_LOAD_TIMEOUT_MS", "-5", std::string("PELVORIK_LOAD_TIMEOUT_MS") + limit},
           {"PELVORIK_SUBMIT_TIMEOUT_MS", "1.5", std::string("PELVORIK_SUBMIT_TIMEOUT_MS") + limit},
           {"PELVORIK_SUBMIT_TIMEOUT_MS", "10s", std::string("PELVORIK_SUBMIT_TIMEOUT_MS") + limit},
           {"PELVORIK_SCRIPT_TIMEOUT_MS", " 100",
            std::string("PELVORIK_SCRIPT_TIMEOUT_MS") + limit},
           {"PELVORIK_SCRIPT_TIMEOUT_MS", "+100",
            std::string("PELVORIK_SCRIPT_TIMEOUT_MS") + limit},
           {"PELVORIK_SCRIPT_TIMEOUT_MS", "100 ",
            std::string("PELVORIK_SCRIPT_TIMEOUT_MS") + limit},
           {"PELVORIK_SCRIPT_TIMEOUT_MS", "-0", std::string("PELVORIK_SCRIPT_TIMEOUT_MS") + limit},
           {"PELVORIK_SCRIPT_TIMEOUT_MS", "0x10",
            std::string("PELVORIK_SCRIPT_TIMEOUT_MS") + limit},
           {"PELVORIK_SCRIPT_TIMEOUT_MS", "1e3", std::string("PELVORIK_SCRIPT_TIMEOUT_MS") + limit},
           {"PELVORIK_SCRIPT_TIMEOUT_MS", "\xD9\xA3",
            std::string("PELVORIK_SCRIPT_TIMEOUT_MS") + limit},
           {"PELVORIK_DOWNLOAD_TIMEOUT_MS", "18446744073709551617",
            std::string("PELVORIK_DOWNLOAD_TIMEOUT_MS") + limit},
           {"PELVORIK_DOWNLOAD_TIMEOUT_MS", "2147483648",
            std::string("PELVORIK_DOWNLOAD_TIMEOUT_MS") + limit},
           {"PELVORIK_DOWNLOAD_TIMEOUT_MS", "99999999999999999999999",
            std::string("PELVORIK_DOWNLOAD_TIMEOUT_MS") + limit},
           {"PELVORIK_CAPTCHA_SETTLE_MS", "-1", std::string("PELVORIK_CAPTCHA_SETTLE_MS") + settle},
           {"PELVORIK_CAPTCHA_SETTLE_MS", "0.5",
            std::string("PELVORIK_CAPTCHA_SETTLE_MS") + settle},
           {"PELVORIK_CAPTCHA_SETTLE_MS", "2147483648",
            std::string("PELVORIK_CAPTCHA_SETTLE_MS") + settle},
           {"PELVORIK_RESULT_SETTLE_MS", "2s", std::string("PELVORIK_RESULT_SETTLE_MS") + settle},
           {"PELVORIK_RESULT_SETTLE_MS", " 0", std::string("PELVORIK_RESULT_SETTLE_MS") + settle},
           {"PELVORIK_PAGE_MEMORY_MB", "127", std::string("PELVORIK_PAGE_MEMORY_MB") + memory},
           {"PELVORIK_PAGE_MEMORY_MB", "1048577", std::string("PELVORIK_PAGE_MEMORY_MB") + memory},
           {"PELVORIK_PAGE_MEMORY_MB", "1G", std::string("PELVORIK_PAGE_MEMORY_MB") + memory},
           {"PELVORIK_PAGE_MEMORY_MB", "-1024", std::string("PELVORIK_PAGE_MEMORY_MB") + memory},
       }) {
    SCOPED_TRACE(std::string(c.variable) + "=" + c.value);
    const Settings settings = Read({{c.variable, c.value}});
    EXPECT_EQ(Fault(settings), c.message);
    // An unusable site fails every address formed from it, with the same message.
    if (std::string(c.variable) == "PELVORIK_SITE") {
      EXPECT_THROW(settings.LookupPageUrl(), SettingError);
      EXPECT_THROW(settings.CaptchaImageUrl(), SettingError);
    }
  }
}

TEST(Settings, ReadsEachVariableOnceAndNothingElse) {
  std::map<std::string, int> asked;
  ReadSettings([&](const char* name) -> const char* {
    ++asked[name];
    return nullptr;
  });
  const std::map<std::string, int> expected{{"PELVORIK_SITE", 1},
                                            {"PELVORIK_HOST", 1},
                                            {"PELVORIK_LOAD_TIMEOUT_MS", 1},
                                            {"PELVORIK_SUBMIT_TIMEOUT_MS", 1},
                                            {"PELVORIK_SCRIPT_TIMEOUT_MS", 1},
                                            {"PELVORIK_DOWNLOAD_TIMEOUT_MS", 1},
                                            {"PELVORIK_CAPTCHA_SETTLE_MS", 1},
                                            {"PELVORIK_RESULT_SETTLE_MS", 1},
                                            {"PELVORIK_PAGE_MEMORY_MB", 1}};
  EXPECT_EQ(asked, expected);
}

}  // namespace
