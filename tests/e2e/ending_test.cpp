// Steps that do not come to their own end: the user, the caller, or a part of them breaks off.

#include <signal.h>

#include <algorithm>
#include <set>
#include <thread>

#include "tests/e2e/E2eTest.h"

namespace {

using testing::HasSubstr;

constexpr char kCookie[] = "KXSAMLEMBID=launch";
constexpr char kNever[] = "/saml-never/start";
constexpr char kAutomatic[] = "/saml-redirect/start?auto=1";
constexpr char kByHand[] = "/saml-redirect/start";
constexpr std::chrono::seconds kHangLimit{8};
constexpr char kFormTitle[] = "Sign in to your account";
constexpr char kEmptyDocument[] =
    R"({"postauthcookie":"","samlidpcookies":"","samlidplogoutrequesturl":"","samlslostate":0})";

class EndingTest : public E2eTest {
 protected:
  Subprocess::Command SignsInAt(const std::string& path, std::vector<std::string> options = {},
                                bool https = false) const {
    return StarterCommand({"saml-login", path, kCookie, https, std::move(options)});
  }
  void WaitForForm() {
    ASSERT_NE(display_->WaitForWindow(kFormTitle, kPatience), "") << "no sign-in window";
    // Process lists show it.
    const std::string line = ReadFile("/proc/" + std::to_string(HelperProcess()) + "/cmdline");
    EXPECT_EQ(line.find("launch"), line.npos) << "the request's cookies show";
  }
  // A window takes keys only a moment after it shows, so they are sent again until they have had
  // their effect.
  void PressUntil(const std::vector<std::string>& keys, const std::function<bool()>& done) {
    ASSERT_TRUE(WaitFor([&] {
      display_->Xdotool(keys);
      return WaitFor(done, std::chrono::seconds(3));
    }));
  }
};

TEST_F(EndingTest, UserClosesTheWindow) {
  Subprocess starter(SignsInAt(kNever));
  WaitForForm();
  // The browser's shortcuts open no window that stays.
  display_->Xdotool({"key", "ctrl+t", "ctrl+n", "sleep", "1"});
  EXPECT_TRUE(WaitFor([&] {
    const std::string windows = display_->Run({"wmctrl", "-l"}).output;
    return std::count(windows.begin(), windows.end(), '\n') == 1;
  }));
  EXPECT_EQ(display_->Run({"wmctrl", "-c", kFormTitle}).status, 0);
  const StarterReport report = Report(starter);
  EXPECT_EQ(report.verdict, "closed by user") << report.log;
  EXPECT_EQ(report.slo_state, 0) << "an empty result is written all the same";
}

// The quit key works in the program's own windows; the browser's has none. It waits for the answer
// to the question, and an acceptance does not undo it.
TEST_F(EndingTest, UserQuits) {
  UseUnknownAuthority();
  Subprocess starter(SignsInAt(kNever, {}, true));
  ASSERT_NE(display_->WaitForWindow(kQuestionTitle, kPatience), "") << "no question";
  const pid_t helper = HelperProcess();
  PressUntil({"key", "alt+q"},
             [&] { return LogOf(helper).find("so can't close browser") != std::string::npos; });
  PressUntil({"key", "alt+c"}, [&] { return EndsWithin(helper, std::chrono::seconds(1)); });
  EXPECT_EQ(Report(starter).verdict, "closed by user");
}

// DevTools names the worst one only; the question grows by a line with each.
TEST_F(EndingTest, UserIsToldOfEveryFaultOfACertificate) {
  const auto height = [this](const std::string& faults) {
    const std::string address =
        "https://" + faults + ".gateway.localhost:" + std::to_string(box_->https_port()) + kNever;
    Subprocess starter(SignsInAt("", {"--url", address}, true));
    const std::string window = display_->WaitForWindow("^Corvane Secure$", kPatience);
    const std::string shell =
        display_->Xdotool({"getwindowgeometry", "--shell", window}).output + "HEIGHT=0";
    starter.Signal(SIGTERM);
    EXPECT_EQ(Report(starter).verdict, "stopped");
    return std::stoi(shell.substr(shell.find("HEIGHT=") + 7));
  };
  EXPECT_GT(height("wrong-host-unknown-authority"), height("unknown-authority"));
}

TEST_F(EndingTest, SecondSignInWhileOneRuns) {
  Subprocess first(SignsInAt(kNever));
  WaitForForm();
  Subprocess::Command doctor;
  doctor.arguments = {EB_DOCTOR};
  doctor.environment = {{"HOME", home_.path()}, {"TMPDIR", home_.file("tmp")}};
  EXPECT_THAT(RunToEnd(doctor, kPatience).out, HasSubstr("warning other-sign-in"));
  EXPECT_THAT(RunToEnd(SignsInAt(kAutomatic), kPatience).out, HasSubstr("another step is running"));
  // A caller of another kind knows of no turns; its step has a profile of its own.
  Subprocess second(DirectCommand(Request(kAutomatic)));
  EXPECT_THAT(DirectEnd(second, DataFolder()).document, HasSubstr("KXSAMLEBSTATEID="));
  EXPECT_FALSE(first.Wait(std::chrono::milliseconds(0))) << "the first one goes on";
  first.Signal(SIGTERM);
  EXPECT_EQ(Report(first).verdict, "stopped");
}

// Support is sent what a run was like, and nothing that opens anything.
TEST_F(EndingTest, BundleHoldsARunWithoutItsSecrets) {
  const StarterReport report = Run({"saml-login",
                                    "/saml-redirect/start?auto=1&ticket=s3cret1",
                                    "KXSAMLEMBID=s3cret2",
                                    false,
                                    {}});
  ASSERT_EQ(report.verdict, "signed in");
  std::ofstream(DataFolder() + "cef_browser.log", std::ios::app)
      << "[ERROR] https://ada:s3cret3@sts.example/x?code=s3cret4\n";
  std::ofstream(DataFolder() + "session.json") << "s3cret5";
  Subprocess::Command doctor;
  doctor.arguments = {EB_DOCTOR, "--bundle", home_.file("bundle.tar.gz")};
  doctor.environment = {{"HOME", home_.path()},
                        {"TMPDIR", home_.file("tmp")},
                        {"http_proxy", "ada:s3cret/6@x@proxy.example:3128"},
                        {"all_proxy", "socks5://ada:s3cret7@proxy.example"},
                        {"QT_API_TOKEN", "s3cret8"},
                        {"MY_ACCESS", "s3cret9"}};
  EXPECT_THAT(RunToEnd(doctor, kPatience).err, HasSubstr("--yes"));
  doctor.arguments.push_back("--yes");
  const Subprocess::End end = RunToEnd(doctor, kPatience);
  ASSERT_EQ(end.exit_status, 0) << end.err;
  EXPECT_EQ(std::filesystem::status(doctor.arguments[2]).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  const TempDir unpacked;
  Subprocess::Command tar;
  tar.arguments = {"tar", "xzf", doctor.arguments[2], "-C", unpacked.path()};
  ASSERT_EQ(RunToEnd(tar, kPatience).exit_status, 0);
  std::string shown, all;
  std::set<std::string> files, listed;
  std::istringstream lines(end.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  ", 0) == 0) listed.insert(line.substr(2, line.find(' ', 2) - 2));
  }
  const std::string cookie = report.post_auth_cookie.substr(report.post_auth_cookie.find('=') + 1);
  for (const auto& entry : std::filesystem::recursive_directory_iterator(unpacked.path())) {
    if (!entry.is_regular_file()) continue;
    files.insert(entry.path().filename());
    const std::string text = ReadFile(entry.path());
    all += text;
    for (const std::string& secret : {std::string("s3cret"), home_.path(), cookie})
      EXPECT_THAT(text, Not(HasSubstr(secret))) << entry.path();
  }
  EXPECT_EQ(files, listed);
  for (const char* part :
       {"SAML sign-in of ", "The end: signed in", "sts.example/x?code=<7 hidden>",
        "http_proxy=<14 hidden>@proxy.example:3128", "process-limits", "Chrome/", "Openbox",
        "session.json"})
    EXPECT_THAT(all, HasSubstr(part));
  const std::string before = ReadFile(doctor.arguments[2]);
  EXPECT_THAT(RunToEnd(doctor, kPatience).err, HasSubstr("exists already"));
  EXPECT_EQ(ReadFile(doctor.arguments[2]), before);
  doctor.arguments[2] = home_.file("none/bundle.tar.gz");
  EXPECT_EQ(RunToEnd(doctor, kPatience).exit_status, 1);
}

TEST_F(EndingTest, PageThatCannotBeReachedComesWhenItsServerDoes) {
  const Subprocess::Command command = SignsInAt(kAutomatic);
  GatewayBox::Options options;
  options.port = box_->port();
  box_.reset();
  Subprocess starter(command);
  ASSERT_TRUE(WaitFor([&] {
    return LogOf(HelperProcess()).find("net::ERR_CONNECTION_REFUSED") != std::string::npos;
  }));
  box_ = std::make_unique<GatewayBox>(options);
  EXPECT_EQ(Report(starter).verdict, "signed in");
}

// What was posted is sent once more when the user asks for it, and only then.
TEST_F(EndingTest, PageThatCannotBeReachedCanBeReloaded) {
  Subprocess starter(SignsInAt("/saml-broken-post/start?auto=1"));
  const auto posts = [this] { return CookiesSentTo("/saml-broken-post/sign-in").size(); };
  ASSERT_TRUE(WaitFor(
      [&] { return LogOf(HelperProcess()).find("net::ERR_EMPTY_RESPONSE") != std::string::npos; }));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  const size_t before = posts();
  // Chromium asks whether it may.
  PressUntil({"key", "ctrl+r", "sleep", "1", "key", "Return"}, [&] { return posts() > before; });
  starter.Signal(SIGTERM);
  const StarterReport report = Report(starter);
  EXPECT_EQ(before, 1u);
  EXPECT_EQ(report.reason, "page-unreachable") << report.err;
  EXPECT_THAT(report.detail, HasSubstr("idp.localhost could not be reached: net::ERR_EMPTY_RESP"));
}

// The user sees the browser's own page about it, with its button to reload.
TEST_F(EndingTest, CrashedPageCanBeReloaded) {
  Subprocess starter(SignsInAt(kByHand));
  WaitForForm();
  ASSERT_FALSE(BrowserProcesses("renderer").empty());
  for (const pid_t renderer : BrowserProcesses("renderer")) kill(renderer, SIGKILL);
  PressUntil({"key", "Return"}, [&] { return CookiesSentTo("/saml-redirect/sso").size() > 1; });
  // The keys stay with the button, so the user clicks into the first field.
  const std::string window = display_->WaitForWindow(kFormTitle, kPatience);
  PressUntil({"mousemove", "--window", window, "500", "234", "click", "--repeat", "3", "1", "sleep",
              "0.3", "type", "--delay", "20", "ada\topen sesame\n"},
             [&] { return !CookiesSentTo("/saml-redirect/acs").empty(); });
  const StarterReport report = Report(starter);
  EXPECT_EQ(report.verdict, "signed in") << report.log;
  EXPECT_THAT(report.idp_cookies, HasSubstr("IDPSESSION="));
  std::set<std::string> agents;
  for (const RecordedRequest& request : box_->requests()) agents.insert(request.user_agent);
  EXPECT_EQ(agents.size(), 1u) << "the page has another user agent than before";
}

// One with the user's profile and one with a profile of its own; a Chromium that hangs as well. The
// next run has the user's profile at once.
TEST_F(EndingTest, KilledProgramLeavesNothing) {
  const auto sent = [this](const char* path) { return CookiesSentTo(path); };
  for (const bool stuck : {false, true}) {
    const size_t before = sent("/saml-never/sso").size();
    Subprocess first(SignsInAt(kNever)), second(DirectCommand(Request(kNever)));
    ASSERT_TRUE(WaitFor([&] { return sent("/saml-never/sso").size() == before + 2; }));
    for (const pid_t chromium : BrowserProcesses("")) kill(chromium, stuck ? SIGSTOP : SIGCONT);
    for (pid_t helper; (helper = HelperProcess()) > 0; EndsWithin(helper, kPatience)) {
      kill(helper, SIGKILL);
    }
    EXPECT_EQ(Report(first).verdict, "crashed");
    EXPECT_EQ(DirectEnd(second, DataFolder()).document, "") << "nothing was written";
    if (stuck) {
      EXPECT_TRUE(WaitFor([this] { return UserProcesses().empty(); }, kHangLimit));
      std::filesystem::directory_iterator files(DataFolder()), end;
      EXPECT_EQ(std::distance(files, end), 2) << "more than the user's profile and the log";
    }
    Subprocess next(SignsInAt(kAutomatic));
    EXPECT_EQ(Report(next).verdict, "signed in");
  }
  EXPECT_THAT(sent("/saml-redirect/sso?").back(), HasSubstr("IDPDEVICE=box"));
}

TEST_F(EndingTest, KilledStarterEndsTheStep) {
  Subprocess starter(SignsInAt(kNever));
  WaitForForm();
  const pid_t helper = HelperProcess();
  ASSERT_GT(helper, 0);
  starter.Signal(SIGKILL);
  ASSERT_TRUE(EndsWithin(helper, kPatience));
  EXPECT_EQ(DirectEnd(starter, DataFolder()).document, kEmptyDocument);
  EXPECT_THAT(LogOf(helper), HasSubstr("Handling the Signal:15 received"));
}

}  // namespace
