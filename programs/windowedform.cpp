/*
 * Builds a Form1 from one design's window and texts.
 */
#include "windowedform.h"

VariantTexts variantTexts(const Design& design, const QString& creditLine)
{
    return {design.nextCaption, design.aboutTitle, creditLine};
}

// The window, declared first, is built before the form and outlives it.
WindowedForm::WindowedForm(Variant variant, const QString& creditLine,
                           FatalErrorHandler onFatalError)
    : window(designOf(variant))
    , form(variantTexts(designOf(variant), creditLine), window, std::move(onFatalError))
{
}
