// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <memory>

namespace testing {

// The slots QtTest runs around every test of a suite, for a fixture made
// afresh before each test and dropped after it, so no test sees another's state.
class FreshFixtureSuite : public QObject {
    Q_OBJECT

  protected:
    virtual void makeFixture() = 0;
    virtual void dropFixture() = 0;

  private Q_SLOTS:
    void init() { makeFixture(); }
    void cleanup() { dropFixture(); }
};

// A suite whose tests each get a new Fixture as f.
template <class Fixture> class FixturePerTest : public FreshFixtureSuite {
  protected:
    std::unique_ptr<Fixture> f;

    void makeFixture() override { f = std::make_unique<Fixture>(); }
    void dropFixture() override { f.reset(); }
};

} // namespace testing
