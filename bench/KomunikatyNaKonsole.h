#pragma once
// Messages would need a display: a benchmark prints them and fails.

#include "platform/Dialogs.h"

#include <cstdio>
#include <cstdlib>

class KomunikatyNaKonsole : public platform::DialogHandler {
public:
    int message(const platform::Message& m) override {
        std::fprintf(stderr, "komunikat: %s\n", m.text.toUtf8().constData());
        std::exit(2);
    }
    int modal(QDialog&) override { return platform::mrCancel; }
};
