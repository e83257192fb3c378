#pragma once

#include <gtest/gtest.h>

#include <framework/Application.h>

// A fresh framework for each test: no windows, no threads, no quit pending.
class FrameworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        framework::Initialise();
        for (const char* name : {"Probe", "OtherProbe"}) {
            framework::MakeClassKnown(name);
        }
    }
    void TearDown() override { framework::Shutdown(); }
};
