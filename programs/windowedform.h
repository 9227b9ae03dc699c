#pragma once

#include "design.h"
#include "form1.h"
#include "formwindow.h"

// The texts of the form that follow a design, with the about box's credit
// line, which each program sets.
VariantTexts variantTexts(const Design& design, const QString& creditLine);

// A Form1 on the real window of a design: what the program runs and what the
// tests and the benchmarks drive (the shown window's fuzz target keeps one
// window for all its inputs and puts a new form on it for each). It neither
// starts the form nor shows the window; fatal errors go to onFatalError.
struct WindowedForm {
    WindowedForm(Variant variant, const QString& creditLine, FatalErrorHandler onFatalError);

    FormWindow window;
    Form1 form;
};
