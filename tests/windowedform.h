#pragma once

#include "form1.h"
#include "windowcontrols.h"

// A Form1 in the real window of a design.
struct WindowedForm {
    WindowedForm(Variant variant, const QString& creditLine, FatalErrorHandler onFatalError)
        : window(designOf(variant))
        , controls(window)
        , form({designOf(variant).nextCaption, designOf(variant).aboutTitle, creditLine}, controls,
               std::move(onFatalError))
    {
    }

    FormWindow window;
    WindowControls controls;
    Form1 form;
};
