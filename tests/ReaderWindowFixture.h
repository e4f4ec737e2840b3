#pragma once
// The window connected over loopback TCP to a simulated bus whose reader 3 (KR300T) has been
// found, with reader 12 (both probes) beside it: where the reader operations are tried.

#include "TestSupport.h"
#include "WindowDriver.h"
#include "protocol/Frame.h"
#include "sim/SimBus.h"

#include <QStringList>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

class ReaderWindowTest : public ::testing::Test {
protected:
    static constexpr int kReader = 3;
    static constexpr int kOther = 12;

    void SetUp() override {
        using zel::sim::Model;
        bus.AddReader({.number = kReader, .model = Model::PingT, .faults = {}});
        bus.AddReader({.number = kOther, .model = Model::Both, .faults = {}});
        bus.exposureDelayMs = 30;
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
        ui.ConnectTcp(bus.TcpPort());
        ui.Search(kReader, kReader);
        ASSERT_EQ(ui.Log().last(), "Find KR300T [003] !!");
        mark = ui.LogCount();
        bus.ClearRequests();
    }
    void TearDown() override {
        EXPECT_TRUE(ui.ErrorBoxes().isEmpty()) << ui.ErrorBoxes().join(", ").toStdString();
    }

    uint16_t Word(int reader, size_t offset) {
        return zel::test::LeWord(*bus.Params(reader), offset);
    }
    void SetWord(int reader, size_t offset, uint16_t value) {
        zel::test::SetLeWord(*bus.Params(reader), offset, value);
    }
    // The log lines since the last call (or since the reader was found).
    QStringList NewLines() {
        const QStringList lines = ui.LogSince(mark);
        mark = ui.LogCount();
        return lines;
    }
    // Command bytes of the requests since the last ClearRequests, in order.
    std::vector<uint8_t> Commands() const {
        std::vector<uint8_t> out;
        for (const auto& r : bus.Requests())
            out.push_back(static_cast<uint8_t>(r[zel::frame::kCommandAt]));
        return out;
    }

    zel::sim::SimBus bus;
    WindowDriver ui;
    int mark = 0;
};
