#pragma once

#include "design.h"
#include "formcontrols.h"

#include <QList>
#include <QString>

#include <array>

// The form's controls as plain values, without a widget, for testing and
// fuzzing the form's logic: what the form sets reads back as it was set, and
// a click arrives as the toolkit delivers one (none on a disabled button or
// a hidden option; choosing an option clears the others, and choosing the
// chosen one again raises nothing). The label's height is its caption's
// count of lines times a fixed line height; nothing wraps, nothing is drawn
// and no event loop runs. The controls start where a design places them.
// How the window looks is tested on the real one.
class LightWindow final : public FormControls {
public:
    static constexpr int LineHeight = 20;

    class Label final : public LabelControl {
    public:
        explicit Label(const QRect& geometry);
        void setCaption(const QString& caption) override { m_caption = caption; }
        void setWordWrap(bool on) override { m_wordWrap = on; }
        void setAutoSize(bool on) override { m_autoSize = on; }
        float top() const override { return float(m_geometry.top()); }
        int fullHeight() override { return currentHeight(); }
        int currentHeight() const override;

        const QString& caption() const { return m_caption; }

    private:
        QRect m_geometry;
        QString m_caption;
        bool m_wordWrap = false;
        bool m_autoSize = false;
    };

    class Command final : public CommandControl {
    public:
        void setCaption(const QString& caption) override { m_caption = caption; }
        void setEnabled(bool enabled) override { m_enabled = enabled; }
        QString tag() const override { return m_tag; }
        void setTag(const QString& tag) override { m_tag = tag; }
        void onClick(std::function<void()> handler) override { m_onClick = std::move(handler); }

        const QString& caption() const { return m_caption; }
        bool enabled() const { return m_enabled; }
        // A user's click.
        void click();

    private:
        QString m_caption;
        bool m_enabled = true;
        QString m_tag;
        std::function<void()> m_onClick;
    };

    class Option final : public OptionControl {
    public:
        explicit Option(const QRect& geometry);
        void setCaption(const QString& caption) override { m_caption = caption; }
        QString caption() const override { return m_caption; }
        void setVisible(bool visible) override { m_visible = visible; }
        void clearSelection() override { m_chosen = false; }
        void setTop(float top) override { m_top = top; }
        float top() const override { return m_top; }
        int height() const override { return m_height; }
        void onClick(std::function<void()> handler) override { m_onClick = std::move(handler); }

        bool visible() const { return m_visible; }
        bool chosen() const { return m_chosen; }

    private:
        friend class LightWindow;

        QString m_caption;
        bool m_visible = true;
        bool m_chosen = false;
        float m_top;
        int m_height;
        std::function<void()> m_onClick;
    };

    struct Box {
        QString title;
        QString text;
    };

    explicit LightWindow(Variant variant);

    void setCaption(const QString& caption) override { m_caption = caption; }
    Label& label() override { return m_label; }
    Command& command(int number) override { return m_commands.at(number - 1); }
    Option& option(int number) override { return m_options.at(number - 1); }
    void showInformation(const QString& title, const QString& text) override;
    void close() override { m_closed = true; }
    // A caption is laid out as soon as it is set.
    void whileQuestionLaysOut(std::function<void()> restack) override { restack(); }
    void clickGoesOn() override {}
    void clickDone() override {}

    const QString& caption() const { return m_caption; }
    bool closed() const { return m_closed; }
    const QList<Box>& boxesShown() const { return m_boxes; }
    // A user's click on option number.
    void choose(int number);

private:
    QString m_caption;
    Label m_label;
    std::array<Command, 3> m_commands;
    std::array<Option, 4> m_options;
    QList<Box> m_boxes;
    bool m_closed = false;
};
