#include "windowedform.h"

VariantTexts variantTexts(const Design& design, const QString& creditLine)
{
    return {design.nextCaption, design.aboutTitle, creditLine};
}

WindowedForm::WindowedForm(Variant variant, const QString& creditLine,
                           FatalErrorHandler onFatalError)
    : window(designOf(variant))
    , controls(window)
    , form(variantTexts(designOf(variant), creditLine), controls, std::move(onFatalError))
{
}
