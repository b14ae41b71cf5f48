#pragma once

#include "platform/core/Application.h"
#include "platform/core/Clock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace qorvtest {

// A phone-sized app per test: offscreen window, temporary data and cache folders, a fake clock,
// instant animations, and no URL leaving the process. Everything shared is reset afterwards.
class AppFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Options to change before the app is made; override to adjust.
    virtual void adjustOptions(platform::Application::Options&) {}

    platform::Application& app() { return *m_app; }
    platform::FakeClock& clock() { return *m_clock; }
    QString dataDir() const { return m_dir.path() + "/data"; }
    QString cacheDir() const { return m_dir.path() + "/cache"; }
    QString tempPath() const { return m_dir.path(); }

    std::unique_ptr<platform::Application> m_app;
    std::shared_ptr<platform::FakeClock> m_clock;
    QTemporaryDir m_dir;
};

}  // namespace qorvtest
