// A real window whose browser loads fixture pages from an in-process server, with message
// boxes captured instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FixtureServer.h"
#include "Main.h"
#include "dom/Strings.h"
#include "ui/MessageBox.h"
#include "ui/MessagePump.h"

class FormOnFixtures : public ::testing::Test {
 protected:
  // Call once the pages are added: points the program at the server and creates the window.
  void StartForm() {
    CreateForm();
    // The window's creation waits for an interactive page; the tests want it complete.
    ASSERT_TRUE(WaitComplete());
  }
  // A window whose browser never gets a document: the lookup page never answers. Only the
  // start-up wait's report, which the shown window's handler makes, is kept in
  // `startupMessages_`.
  void StartFormWithoutDocument() {
    server_.Stall("/agenticod.html");
    Settings settings = Pointed();
    settings.loadTimeout = std::chrono::milliseconds(200);
    CreateForm(settings);
    form_->show();
    ASSERT_EQ(form_->WebBrowser1.Document(), nullptr);
    startupMessages_ = std::exchange(messages_, {});
  }
  void TearDown() override {
    form_.reset();
    ui::SetMessageHook({});
  }
  void Load(const std::string& path) {
    form_->WebBrowser1.Navigate(dom::ToWide(server_.Url(path)));
    ASSERT_TRUE(WaitComplete()) << path;
  }
  // Settings that point the program at the fixture server.
  Settings Pointed() const {
    Settings settings;
    settings.site = server_.Url("");
    return settings;
  }
  void CreateForm() { CreateForm(Pointed()); }
  void CreateForm(const Settings& settings) {
    ui::SetMessageHook([this](const ui::MessageRecord& m) { messages_.push_back(m); });
    form_ = std::make_unique<TMainForm>(settings);
  }
  bool WaitComplete() {
    return ui::PumpUntil([&] { return form_->WebBrowser1.ReadyState() == 4; },
                         std::chrono::milliseconds(10000));
  }

  testing_support::FixtureServer server_;
  std::vector<ui::MessageRecord> messages_;
  std::vector<ui::MessageRecord> startupMessages_;
  std::unique_ptr<TMainForm> form_;
};
