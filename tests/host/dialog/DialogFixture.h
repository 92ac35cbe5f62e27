// Runs a dialog of the module's resources through the stand-in dialog
// manager's suites, with the test as its user.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "DialogSuites.h"
#include "StandInDialogs.h"

class DialogFixture : public ::testing::Test {
public:
    // With the resources of the module this tree builds.
    DialogFixture();

    // Performs action lines as a user would, throwing ActionError.
    static void act(ModalDialog& dialog, const std::string& lines);
    static LumoItem item(ModalDialog& dialog, int32_t number);

protected:
    void TearDown() override;

    // Runs the dialog through the Dialog suite; user acts on it and may
    // leave it open, in which case it is ended with result 0. An action
    // that fails fails the test. Answers the modal result.
    int32_t run(int32_t resourceId, const std::function<void(ModalDialog&)>& user, LumoInitProc init = nullptr);
    StandInDialogs dialogs;
    // Set when a test provokes protocol errors on purpose.
    bool protocolErrorsExpected = false;
};
