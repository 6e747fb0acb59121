// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the text editor control on a real GtkTextView: line list, user edits, undo, change
// bars, bookmarks, double click, gutter and crisp text.
#include "gtkpp/text_editor/text_editor.h"

#include <gdk/gdkkeysyms.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/gtk/gtk_test_support.h"
#include "support/gtk/text_view_window.h"

namespace gtkpp {
namespace {

using Lines = std::vector<std::string>;

// Fixture that puts a TextEditor on a fresh window's GtkTextView and drives it the way a user
// would, with synthetic keys, clicks and pointer moves. It reads results back through the editor's
// own accessors or by sampling pixels from the view's windows.
class TextEditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const gtktest::TextViewWidgets widgets = gtktest::NewWindowWithTextView(10, 10);
        window_ = widgets.window;
        view_ = widgets.view;
        editor_ = std::make_unique<TextEditor>(widgets.scrolled, view_);
        editor_->SetBounds({10, 10, 400, 200});
        // The gutter width checks count on this font and size: 10-pixel digits at 16 pixels.
        editor_->SetFont("Courier New", 16);
        gtk_widget_show_all(window_);
        // Key presses go to window_, so the view has to hold the focus or typed keys never reach
        // it.
        gtk_widget_grab_focus(GTK_WIDGET(view_));
        // Lets realisation and size allocation finish, so that line ranges, gutter sizes and
        // pixels are real before any test reads them.
        gtktest::Flush();
    }

    void TearDown() override {
        // The editor is dropped while its widgets still exist. EditorMayOutliveItsWindow covers
        // the reverse order.
        editor_.reset();
        gtk_widget_destroy(window_);
        gtktest::Flush();
    }

    // Reads the lines through LineCount and Line, so comparisons show the editor's own line list
    // rather than the raw buffer text.
    Lines AllLines() const {
        Lines lines;
        for (int i = 0; i < editor_->LineCount(); ++i) {
            lines.push_back(editor_->Line(i));
        }
        return lines;
    }

    // Works on the buffer, so no key event or undo step is involved. The column is a character
    // offset, and place_cursor moves both selection ends together, which leaves no selection.
    void PlaceCaret(int line, int column = 0) {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(view_);
        GtkTextIter iter;
        gtk_text_buffer_get_iter_at_line_offset(buffer, &iter, line, column);
        gtk_text_buffer_place_cursor(buffer, &iter);
    }

    void PressKey(guint keyval, guint state = 0) { gtktest::PressKey(window_, keyval, state); }

    void Type(const std::string& text) { gtktest::TypeText(window_, text); }

    // A point in the middle of `line` in the given window of the view.
    void LinePoint(int line, GtkTextWindowType type, int* x, int* y) const {
        GtkTextIter iter;
        gtk_text_buffer_get_iter_at_line(gtk_text_view_get_buffer(view_), &iter, line);
        int top = 0;
        int height = 0;
        // Gives the line's top and height in buffer coordinates. The middle of that range is then
        // turned into coordinates of the requested window.
        gtk_text_view_get_line_yrange(view_, &iter, &top, &height);
        gtk_text_view_buffer_to_window_coords(view_, type, 5, top + height / 2, x, y);
        // In the left gutter the converted x would not fall near the left edge, so it is pinned 5
        // pixels in from that edge.
        if (type == GTK_TEXT_WINDOW_LEFT) {
            *x = 5;
        }
    }

    void DoubleClickLine(int line, GtkTextWindowType type) {
        // Flushes first so the line geometry reflects pending layout, and flushes again afterwards
        // so the handlers the click sets off have run.
        gtktest::Flush();
        int x = 0;
        int y = 0;
        LinePoint(line, type, &x, &y);
        gtktest::DoubleClick(gtk_text_view_get_window(view_, type), x, y);
        gtktest::Flush();
    }

    // Sends one raw button event to the text window, so a test can build its own press, release
    // and double-press sequence.
    void SendButton(GdkEventType type, int line) {
        int x = 0;
        int y = 0;
        LinePoint(line, GTK_TEXT_WINDOW_TEXT, &x, &y);
        gtktest::SendButton(gtk_text_view_get_window(view_, GTK_TEXT_WINDOW_TEXT), type, x, y);
    }

    // Moves the real pointer over `line` with the button held, as a drag would.
    void DragPointerTo(int line) {
        GdkWindow* window = gtk_text_view_get_window(view_, GTK_TEXT_WINDOW_TEXT);
        int x = 0;
        int y = 0;
        LinePoint(line, GTK_TEXT_WINDOW_TEXT, &x, &y);
        int originX = 0;
        int originY = 0;
        // Warping needs screen coordinates, so the window's origin is added to the point inside
        // the window.
        gdk_window_get_origin(window, &originX, &originY);
        gdk_display_warp_pointer(gdk_display_get_default(), gdk_screen_get_default(), originX + x,
                                 originY + y);
        // The motion event carries BUTTON1_MASK, so it reads as a drag with the first button still
        // down.
        gtktest::SendMotion(window, x, y, GDK_BUTTON1_MASK);
        gtktest::Flush();
    }

    GdkPixbuf* Snapshot(GtkTextWindowType type, int x, int y, int width, int height) const {
        // Copies a width × height area of the window into a new pixbuf. Each caller unrefs it.
        return gdk_pixbuf_get_from_drawable(nullptr, gtk_text_view_get_window(view_, type), nullptr,
                                            x, y, 0, 0, width, height);
    }

    guint32 PixelAt(GtkTextWindowType type, int x, int y) const {
        GdkPixbuf* pixbuf = Snapshot(type, x, y, 1, 1);
        const guchar* p = gdk_pixbuf_get_pixels(pixbuf);
        // Packs red, green and blue as 0xRRGGBB and ignores any alpha. A pure red mark therefore
        // reads 0xff0000.
        const guint32 rgb = (static_cast<guint32>(p[0]) << 16) | (p[1] << 8) | p[2];
        g_object_unref(pixbuf);
        return rgb;
    }

    std::set<guint32> ColoursIn(GtkTextWindowType type, int x, int y, int width, int height) const {
        GdkPixbuf* pixbuf = Snapshot(type, x, y, width, height);
        const int channels = gdk_pixbuf_get_n_channels(pixbuf);
        // Rows are stepped by rowstride, not by width × channels, because pixbuf rows may carry
        // padding.
        const int stride = gdk_pixbuf_get_rowstride(pixbuf);
        const guchar* pixels = gdk_pixbuf_get_pixels(pixbuf);
        std::set<guint32> colours;
        // Collects the distinct colours in the area. A set of two means background plus a single
        // ink with no blended shades.
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const guchar* p = pixels + row * stride + column * channels;
                colours.insert((static_cast<guint32>(p[0]) << 16) | (p[1] << 8) | p[2]);
            }
        }
        g_object_unref(pixbuf);
        return colours;
    }

    GtkWidget* window_ = nullptr;
    GtkTextView* view_ = nullptr;
    std::unique_ptr<TextEditor> editor_;
};

// `given` goes into LoadLines and `read` is what the editor must give back.
struct LoadCase {
    Lines given;
    Lines read;
};

TEST_F(TextEditorTest, LoadLinesReadsBackLineByLine) {
    // An empty list must read back as no lines, while {""} is one empty line. An embedded newline
    // splits into two lines, and multi-byte text must come back byte for byte.
    const LoadCase cases[] = {
        {{}, {}},
        {{""}, {""}},
        {{"", ""}, {"", ""}},
        {{"a"}, {"a"}},
        {{"first", "second", "third"}, {"first", "second", "third"}},
        {{"a", ""}, {"a", ""}},
        {{"", "b"}, {"", "b"}},
        {{"two\nlines"}, {"two", "lines"}},
        {{"caf\xC3\xA9;\xE2\x82\xAC"}, {"caf\xC3\xA9;\xE2\x82\xAC"}},
    };
    for (const auto& c : cases) {
        // Loading other content first shows that each LoadLines replaces the lines instead of
        // adding to them.
        editor_->LoadLines({"old", "content"});
        editor_->LoadLines(c.given);
        EXPECT_EQ(editor_->LineCount(), static_cast<int>(c.read.size())) << c.given.size();
        EXPECT_EQ(AllLines(), c.read);
    }
}

TEST_F(TextEditorTest, AppendLineBuildsTheSameLinesAsLoading) {
    const Lines cases[] = {{""}, {"", ""}, {"a", "", "b"}, {"x;y;z", ""}, {"", "", "c"}};
    // Leading and trailing empty lines must survive one-by-one appends exactly as they survive a
    // load.
    for (const auto& lines : cases) {
        editor_->Clear();
        for (const auto& line : lines) {
            editor_->AppendLine(line);
        }
        EXPECT_EQ(AllLines(), lines);
    }
    editor_->LoadLines({"loaded"});
    editor_->AppendLine("appended");
    EXPECT_EQ(AllLines(), (Lines{"loaded", "appended"}));
}

TEST_F(TextEditorTest, ClearLeavesNoLines) {
    editor_->LoadLines({"a", "b"});
    editor_->Clear();
    // After Clear there are no lines at all, not one empty line. Appending "" then yields exactly
    // one line.
    EXPECT_EQ(editor_->LineCount(), 0);
    EXPECT_THROW(editor_->Line(0), std::out_of_range);
    editor_->AppendLine("");
    EXPECT_EQ(editor_->LineCount(), 1);
}

TEST_F(TextEditorTest, LineOutsideTheListThrows) {
    editor_->LoadLines({"a", "b"});
    EXPECT_THROW(editor_->Line(-1), std::out_of_range);
    EXPECT_THROW(editor_->Line(2), std::out_of_range);
    EXPECT_EQ(editor_->Line(1), "b");
}

TEST_F(TextEditorTest, BytesThatAreNotUtf8AreReadAsLatin1) {
    editor_->LoadLines({"caf\xE9", "ok"});
    // The explicit length of 3 keeps the NUL byte, which a plain literal would cut off. It must
    // come back as an ordinary multi-byte sequence instead of ending the line.
    editor_->AppendLine(std::string("\xFF\x00z", 3));
    EXPECT_EQ(AllLines(), (Lines{"caf\xC3\xA9", "ok", "\xC3\xBF\xE2\x90\x80z"}));
}

TEST_F(TextEditorTest, CaretLineTextFollowsTheCaret) {
    // An empty editor reports "" rather than throwing.
    EXPECT_EQ(editor_->CaretLineText(), "");
    editor_->LoadLines({"zero", "one", "two"});
    EXPECT_EQ(editor_->CaretLineText(), "zero");
    PlaceCaret(2, 1);
    EXPECT_EQ(editor_->CaretLineText(), "two");
    editor_->LoadLines({"new", "text"});
    EXPECT_EQ(editor_->CaretLine(), 0);
}

TEST_F(TextEditorTest, AppendingLeavesTheCaretAndSelectionWhereTheyWere) {
    for (int i = 0; i < 5; ++i) {
        editor_->AppendLine("line " + std::to_string(i));
    }
    EXPECT_EQ(editor_->CaretLine(), 0);

    PlaceCaret(4, 6);
    editor_->AppendLine("more");
    EXPECT_EQ(editor_->CaretLineText(), "line 4");
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view_);
    EXPECT_FALSE(gtk_text_buffer_get_has_selection(buffer));
}

TEST_F(TextEditorTest, TypingIsUndoneAndRedoneWithKeys) {
    editor_->LoadLines({"abc", "def"});
    PlaceCaret(1, 3);
    // "gh ij" undoes in two steps: first " ij", then "gh". A blank after a word starts a new step,
    // as undo_test also checks.
    Type("gh ij");
    EXPECT_EQ(editor_->Line(1), "defgh ij");

    PressKey(GDK_z, GDK_CONTROL_MASK);
    EXPECT_EQ(editor_->Line(1), "defgh");
    PressKey(GDK_z, GDK_CONTROL_MASK);
    EXPECT_EQ(editor_->Line(1), "def");
    EXPECT_FALSE(editor_->CanUndo());

    // Ctrl+Shift+Z and Ctrl+Y both redo, each bringing back one step.
    PressKey(GDK_z, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
    EXPECT_EQ(editor_->Line(1), "defgh");
    PressKey(GDK_y, GDK_CONTROL_MASK);
    EXPECT_EQ(AllLines(), (Lines{"abc", "defgh ij"}));
    EXPECT_FALSE(editor_->CanRedo());
}

TEST_F(TextEditorTest, UndoRestoresDeletedLineBreaks) {
    editor_->LoadLines({"abc", "def"});
    PlaceCaret(1, 0);
    PressKey(GDK_BackSpace);
    EXPECT_EQ(AllLines(), (Lines{"abcdef"}));
    editor_->Undo();
    EXPECT_EQ(AllLines(), (Lines{"abc", "def"}));
    EXPECT_EQ(editor_->CaretLine(), 1);
}

TEST_F(TextEditorTest, ProgrammaticChangesAreNotUndoable) {
    editor_->LoadLines({"abc"});
    PlaceCaret(0, 3);
    Type("x");
    ASSERT_TRUE(editor_->CanUndo());

    // AppendLine keeps the history. Undo then takes back only the typed "x" and leaves the
    // appended line in place.
    editor_->AppendLine("appended");
    EXPECT_TRUE(editor_->CanUndo());
    editor_->Undo();
    EXPECT_EQ(AllLines(), (Lines{"abc", "appended"}));

    Type("y");
    // Clear and LoadLines both wipe the history, so Ctrl+Z afterwards changes nothing.
    editor_->Clear();
    EXPECT_FALSE(editor_->CanUndo());
    PressKey(GDK_z, GDK_CONTROL_MASK);
    EXPECT_EQ(editor_->LineCount(), 0);

    Type("z");
    editor_->LoadLines({"fresh"});
    EXPECT_FALSE(editor_->CanUndo());
}

TEST_F(TextEditorTest, ForeignBufferChangesForgetTheHistory) {
    editor_->LoadLines({"abc"});
    PlaceCaret(0, 3);
    Type("x");
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(view_);
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(buffer, &start);
    gtk_text_buffer_insert(buffer, &start, "other\n", -1);
    EXPECT_FALSE(editor_->CanUndo());
    EXPECT_FALSE(editor_->IsLineChanged(0));
    EXPECT_TRUE(editor_->IsLineChanged(1));
    EXPECT_EQ(editor_->Line(1), "abcx");
}

TEST_F(TextEditorTest, ChangeBarMarksTheEditedLinesAndFollowsThem) {
    editor_->LoadLines({"zero", "one", "two", "three"});
    PlaceCaret(2, 3);
    Type("!");
    EXPECT_TRUE(editor_->IsLineChanged(2));
    EXPECT_FALSE(editor_->IsLineChanged(1));

    PlaceCaret(0, 0);
    Type("\n");
    EXPECT_EQ(AllLines(), (Lines{"", "zero", "one", "two!", "three"}));
    EXPECT_TRUE(editor_->IsLineChanged(0));
    EXPECT_TRUE(editor_->IsLineChanged(1));
    EXPECT_FALSE(editor_->IsLineChanged(2));
    EXPECT_TRUE(editor_->IsLineChanged(3));
    EXPECT_FALSE(editor_->IsLineChanged(4));

    // Appended lines are not marked as changed, and a reload clears every mark.
    editor_->AppendLine("appended");
    EXPECT_FALSE(editor_->IsLineChanged(5));

    editor_->LoadLines({"zero", "one", "two", "three"});
    for (int line = 0; line < 4; ++line) {
        EXPECT_FALSE(editor_->IsLineChanged(line)) << line;
    }
}

TEST_F(TextEditorTest, ChangeBarIsDrawnBesideEditedLinesOnly) {
    editor_->LoadLines({"zero", "one", "two"});
    PlaceCaret(1, 3);
    Type("!");
    const auto widths = editor_->GutterWidths();
    // The middle of the change bar column, which sits right after the bookmarks and line numbers.
    // With the default widths that is 24 + 26 + 4/2 = 52.
    const int barX = widths.bookmarks + widths.numbers + widths.changeBar / 2;
    int x = 0;
    int editedY = 0;
    int otherY = 0;
    LinePoint(1, GTK_TEXT_WINDOW_LEFT, &x, &editedY);
    LinePoint(2, GTK_TEXT_WINDOW_LEFT, &x, &otherY);
    EXPECT_NE(PixelAt(GTK_TEXT_WINDOW_LEFT, barX, editedY),
              PixelAt(GTK_TEXT_WINDOW_LEFT, barX, otherY));
    // On an unedited line the bar column must match the background sampled at x = 1.
    EXPECT_EQ(PixelAt(GTK_TEXT_WINDOW_LEFT, barX, otherY),
              PixelAt(GTK_TEXT_WINDOW_LEFT, 1, otherY));
}

TEST_F(TextEditorTest, BookmarkKeysSetMoveClearAndJump) {
    editor_->LoadLines({"zero", "one", "two", "three"});
    PlaceCaret(2, 2);
    // Ctrl+Shift+digit sets that bookmark on the caret line. Pressing it on another line moves the
    // bookmark there, and pressing it again on the same line clears it to -1.
    PressKey(GDK_3, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
    EXPECT_EQ(editor_->BookmarkLine(3), 2);
    EXPECT_EQ(editor_->Line(2), "two");  // the key typed nothing

    PlaceCaret(0);
    // Ctrl+digit jumps the caret to the bookmarked line.
    PressKey(GDK_3, GDK_CONTROL_MASK);
    EXPECT_EQ(editor_->CaretLine(), 2);

    PlaceCaret(1);
    PressKey(GDK_3, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
    EXPECT_EQ(editor_->BookmarkLine(3), 1);
    PressKey(GDK_3, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
    EXPECT_EQ(editor_->BookmarkLine(3), -1);

    PlaceCaret(3);
    PressKey(GDK_0, GDK_CONTROL_MASK | GDK_SHIFT_MASK);
    EXPECT_EQ(editor_->BookmarkLine(0), 3);
    PressKey(GDK_5, GDK_CONTROL_MASK);  // unset: the caret stays
    EXPECT_EQ(editor_->CaretLine(), 3);
}

TEST_F(TextEditorTest, BookmarkFollowsItsLine) {
    editor_->LoadLines({"zero", "one", "two"});
    PlaceCaret(2);
    editor_->ToggleBookmark(7);
    PlaceCaret(0, 0);
    // Lines inserted above push the bookmark down with its line: from 2 to 3, then to 4.
    Type("new\n");
    EXPECT_EQ(editor_->BookmarkLine(7), 3);
    PlaceCaret(3, 0);
    Type("\n");
    EXPECT_EQ(editor_->BookmarkLine(7), 4);
    EXPECT_EQ(editor_->Line(4), "two");

    PlaceCaret(3, 0);
    PressKey(GDK_Delete);  // joins the empty line with the bookmarked one
    EXPECT_EQ(editor_->BookmarkLine(7), 3);

    // Loading new lines drops every bookmark.
    editor_->LoadLines({"a"});
    EXPECT_EQ(editor_->BookmarkLine(7), -1);
}

TEST_F(TextEditorTest, BookmarkOnAnEmptyLastLineStaysWhenLinesAreAppended) {
    editor_->LoadLines({"a", ""});
    PlaceCaret(1);
    editor_->ToggleBookmark(1);
    editor_->AppendLine("b");
    EXPECT_EQ(editor_->BookmarkLine(1), 1);
}

TEST_F(TextEditorTest, GoingToABookmarkScrollsItsLineIntoView) {
    Lines lines;
    for (int i = 0; i < 1000; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    editor_->LoadLines(lines);
    PlaceCaret(900);
    editor_->ToggleBookmark(2);
    PlaceCaret(0);
    gtk_text_view_scroll_mark_onscreen(view_,
                                       gtk_text_buffer_get_insert(gtk_text_view_get_buffer(view_)));
    gtktest::Flush();

    PressKey(GDK_2, GDK_CONTROL_MASK);
    GdkRectangle visible;
    gtk_text_view_get_visible_rect(view_, &visible);
    GtkTextIter iter;
    gtk_text_buffer_get_iter_at_line(gtk_text_view_get_buffer(view_), &iter, 900);
    int top = 0;
    int height = 0;
    gtk_text_view_get_line_yrange(view_, &iter, &top, &height);
    // Both values are in buffer coordinates. The whole line, top to bottom, must lie inside the
    // visible rectangle.
    EXPECT_GE(top, visible.y);
    EXPECT_LE(top + height, visible.y + visible.height);
    EXPECT_EQ(editor_->CaretLineText(), "line 900");
}

TEST_F(TextEditorTest, DoubleClickFiresOnceWithTheClickedLine) {
    editor_->LoadLines({"x;ZERO;1", "x;ONE;2", "x;TWO;3", "x;THREE;4", "x;FOUR;5"});
    std::vector<std::string> seen;
    // The handler reads the caret line, so by the time it runs the caret must already stand on the
    // clicked line.
    editor_->OnDoubleClick = [&] { seen.push_back(editor_->CaretLineText()); };

    DoubleClickLine(3, GTK_TEXT_WINDOW_TEXT);
    EXPECT_EQ(seen, (std::vector<std::string>{"x;THREE;4"}));
    DoubleClickLine(1, GTK_TEXT_WINDOW_TEXT);
    EXPECT_EQ(seen, (std::vector<std::string>{"x;THREE;4", "x;ONE;2"}));
    // The view's own double-click selection is kept, not undone by the handler.
    EXPECT_TRUE(gtk_text_buffer_get_has_selection(gtk_text_view_get_buffer(view_)));
}

// The caret stands on one line and the pointer on another: the double click acts on the line
// beside the pointer, wherever the caret stood.
TEST_F(TextEditorTest, DoubleClickInTheGutterActsOnTheLineUnderThePointer) {
    editor_->LoadLines({"zero", "one", "two", "three"});
    const struct {
        int caretLine;
        int clickedLine;
        const char* seen;
    } cases[] = {{2, 0, "zero"}, {0, 3, "three"}, {1, 1, "one"}};
    for (const auto& c : cases) {
        PlaceCaret(c.caretLine, 2);
        std::vector<std::string> seen;
        editor_->OnDoubleClick = [&] { seen.push_back(editor_->CaretLineText()); };
        DoubleClickLine(c.clickedLine, GTK_TEXT_WINDOW_LEFT);
        EXPECT_EQ(seen, (std::vector<std::string>{c.seen})) << "caret on " << c.caretLine;
        EXPECT_EQ(editor_->CaretLine(), c.clickedLine);
    }
}

TEST_F(TextEditorTest, DoubleClickOnAnEmptyViewGivesAnEmptyLine) {
    std::string text = "unset";
    editor_->OnDoubleClick = [&] { text = editor_->CaretLineText(); };
    // With no lines at all the handler still runs and sees an empty line.
    DoubleClickLine(0, GTK_TEXT_WINDOW_TEXT);
    EXPECT_EQ(text, "");
}

TEST_F(TextEditorTest, ExceptionFromDoubleClickGoesToTheErrorReport) {
    editor_->LoadLines({"a;b"});
    editor_->OnDoubleClick = [] { throw std::runtime_error("\"\" is an invalid integer"); };
    gtktest::SeenDialog seen;
    gtktest::AnswerNextDialog("OK", &seen);
    DoubleClickLine(0, GTK_TEXT_WINDOW_TEXT);
    // rfind with a start position of 0 tests for a prefix. The report shows the message followed
    // by a period.
    EXPECT_EQ(seen.text.rfind("\"\" is an invalid integer.", 0), 0u) << seen.text;
}

// A user who double-clicks a line that is no spot line gets the error report and lets go of the
// button while it is up; once it is answered, moving the mouse must not go on selecting.
TEST_F(TextEditorTest, ErrorReportFromDoubleClickDoesNotLeaveTheViewSelecting) {
    editor_->LoadLines({"no spot here", "second", "third"});
    editor_->OnDoubleClick = [] { throw std::runtime_error("\"\" is an invalid integer"); };
    // Resets the dialog count so that only this test's report is counted.
    gtktest::ResetDialogs();
    bool released = false;
    // Sends the button release while the report is up, as the user lets go of the mouse during the
    // dialog. If the dialog was shown without this hook running, the release is sent after the
    // clicks instead.
    gtktest::AnswerNextDialog("OK", nullptr, [&](GtkWidget*) {
        if (!released) {
            released = true;
            SendButton(GDK_BUTTON_RELEASE, 0);
        }
    });
    gtktest::Flush();
    SendButton(GDK_BUTTON_PRESS, 0);
    SendButton(GDK_BUTTON_RELEASE, 0);
    SendButton(GDK_BUTTON_PRESS, 0);
    SendButton(GDK_2BUTTON_PRESS, 0);
    if (!released) {
        released = true;
        SendButton(GDK_BUTTON_RELEASE, 0);
    }
    ASSERT_EQ(gtktest::AnsweredDialogs(), 1);

    DragPointerTo(2);
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_selection_bounds(gtk_text_view_get_buffer(view_), &start, &end);
    EXPECT_EQ(gtk_text_iter_get_line(&end), 0);
}

TEST_F(TextEditorTest, GutterColumnsHaveTheirWidthsAndScale) {
    auto widths = editor_->GutterWidths();
    EXPECT_EQ(widths.bookmarks, 24);
    EXPECT_EQ(widths.changeBar, 4);
    EXPECT_EQ(widths.separator, 2);
    EXPECT_EQ(widths.folding, 10);
    // The left border window holds the whole gutter, and there is no right border.
    EXPECT_EQ(gtk_text_view_get_border_window_size(view_, GTK_TEXT_WINDOW_LEFT), widths.Total());
    EXPECT_EQ(gtk_text_view_get_border_window_size(view_, GTK_TEXT_WINDOW_RIGHT), 0);

    // Line numbers take at least two digits, each 10 pixels wide in this font, with 3 pixels on
    // either side.
    EXPECT_EQ(widths.numbers, 26);
    editor_->LoadLines({"x"});
    EXPECT_EQ(editor_->GutterWidths().numbers, 26);
    // 99 lines still fit in two digits. The 100th line needs three, giving 3 × 10 + 2 × 3 = 36.
    editor_->LoadLines(Lines(99, "x"));
    EXPECT_EQ(editor_->GutterWidths().numbers, 26);
    editor_->AppendLine("x");
    EXPECT_EQ(editor_->GutterWidths().numbers, 36);

    // Scaling by 1.5 gives 24 to 36, 4 to 6, 2 to 3 and 10 to 15, and a 16-pixel font becomes 24
    // pixels.
    editor_->ScaleBy(1.5);
    gtktest::Flush();
    widths = editor_->GutterWidths();
    EXPECT_EQ(widths.bookmarks, 36);
    EXPECT_EQ(widths.changeBar, 6);
    EXPECT_EQ(widths.separator, 3);
    EXPECT_EQ(widths.folding, 15);
    EXPECT_EQ(widths.numbers, 52);  // three digits of 14 pixels, 5 on either side
    EXPECT_EQ(gtk_text_view_get_border_window_size(view_, GTK_TEXT_WINDOW_LEFT), widths.Total());
    EXPECT_EQ(editor_->FontPixels(), 24);
}

TEST_F(TextEditorTest, AnEditorHiddenWhenItsFontIsSetMeasuresItsGutterWhenShown) {
    GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
    GtkTextView* view = GTK_TEXT_VIEW(gtk_text_view_new());
    gtk_container_add(GTK_CONTAINER(scrolled), GTK_WIDGET(view));
    // The second editor shares the first one's parent and stays hidden while its font is set, so
    // its gutter cannot be measured until it is shown.
    gtk_fixed_put(GTK_FIXED(gtk_widget_get_parent(editor_->Handle())), scrolled, 10, 220);
    TextEditor hidden(scrolled, view);
    hidden.SetFont("Courier New", 16);
    gtktest::Flush();

    gtk_widget_show_all(scrolled);
    gtktest::Flush();
    const int total = gtk_text_view_get_border_window_size(view, GTK_TEXT_WINDOW_LEFT);
    EXPECT_EQ(total, editor_->GutterWidths().Total());
    // Once shown, both the border window and GutterWidths must match the editor that was visible
    // from the start.
    EXPECT_EQ(hidden.GutterWidths().Total(), total);
}

TEST_F(TextEditorTest, TextAndLineNumbersAreDrawnWithoutAntialiasing) {
    // Hides the cursor so its colour is not counted among the text colours.
    gtk_text_view_set_cursor_visible(view_, FALSE);
    editor_->LoadLines({"WWW MMM @@@ %%% abc", "line two"});
    gtktest::Flush();
    const std::set<guint32> text = ColoursIn(GTK_TEXT_WINDOW_TEXT, 0, 0, 300, 40);
    // Exactly two colours, background and ink. Antialiased glyph edges would add in-between
    // shades.
    EXPECT_EQ(text.size(), 2u);

    const auto widths = editor_->GutterWidths();
    const std::set<guint32> numbers =
        ColoursIn(GTK_TEXT_WINDOW_LEFT, widths.bookmarks, 0, widths.numbers, 40);
    EXPECT_EQ(numbers.size(), 2u);
}

void RecordLogMessage(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer seen) {
    // Stores each message as "domain: message", with an empty domain when GLib passes none.
    static_cast<std::vector<std::string>*>(seen)->push_back(std::string(domain ? domain : "") +
                                                            ": " + message);
}

// Destroying the editor after its widgets are gone must not touch them: GLib
// would report each such use as a warning or critical.
TEST_F(TextEditorTest, EditorMayOutliveItsWindow) {
    editor_->LoadLines({"a", "b"});
    // A bookmark gives the editor more to tear down.
    editor_->ToggleBookmark(1);
    std::vector<std::string> logged;
    const GLogFunc before = g_log_set_default_handler(RecordLogMessage, &logged);
    gtk_widget_destroy(window_);
    // A new window lets TearDown destroy something valid once this test is over.
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    editor_.reset();
    // Restores the previous handler before checking, so later messages do not go into this test's
    // vector.
    g_log_set_default_handler(before, nullptr);
    EXPECT_THAT(logged, testing::IsEmpty());
}

TEST_F(TextEditorTest, AccessibleNameIsOnTheViewAndIdOnBoth) {
    // The name goes on the view alone, while the id goes on both the view and the editor's handle.
    editor_->SetAccessible("Spot log", "SynEdit2");
    AtkObject* view = gtk_widget_get_accessible(GTK_WIDGET(view_));
    EXPECT_STREQ(atk_object_get_name(view), "Spot log");
    EXPECT_STREQ(atk_object_get_accessible_id(view), "SynEdit2");
    EXPECT_STREQ(atk_object_get_accessible_id(gtk_widget_get_accessible(editor_->Handle())),
                 "SynEdit2");
}

// Whatever changes the text, the lines an edit reports, applied to a copy of the lines as they
// were, give the lines as they are.
TEST_F(TextEditorTest, EveryChangeReportsTheLinesItReplaced) {
    Lines copy;
    std::vector<TextEditor::LineEdit> edits;
    // Applies each reported edit to the copy. It erases `removed` lines at `first`, then inserts
    // the `added` lines read back from the editor at the same index.
    editor_->OnLinesEdited = [&] {
        const TextEditor::LineEdit edit = editor_->LastLineEdit();
        edits.push_back(edit);
        Lines added;
        for (int line = edit.first; line < edit.first + edit.added; ++line) {
            added.push_back(editor_->Line(line));
        }
        copy.erase(copy.begin() + edit.first, copy.begin() + edit.first + edit.removed);
        copy.insert(copy.begin() + edit.first, added.begin(), added.end());
    };
    // Selects a range and presses Delete, so the deletion goes through the view as a user edit.
    auto selectAndDelete = [&](int fromLine, int fromColumn, int toLine, int toColumn) {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(view_);
        GtkTextIter from;
        GtkTextIter to;
        gtk_text_buffer_get_iter_at_line_offset(buffer, &from, fromLine, fromColumn);
        gtk_text_buffer_get_iter_at_line_offset(buffer, &to, toLine, toColumn);
        gtk_text_buffer_select_range(buffer, &from, &to);
        PressKey(GDK_KEY_Delete);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<TextEditor::LineEdit> edits;
    };
    // The steps run in order, each on the text the step before left. After the line break the text
    // is zero, one!, "", two, three. Deleting from 0:2 to 3:1 leaves "zewo" and three, which is
    // {0, 4, 1}. Appending two lines to those two is {2, 0, 2}.
    const std::vector<Step> steps = {
        {"load",
         [&] {
             editor_->LoadLines({"zero", "one", "two", "three"});
         },
         {{0, 0, 4}}},
        {"type in a line",
         [&] {
             PlaceCaret(1, 3);
             Type("!");
         },
         {{1, 1, 1}}},
        {"break a line", [&] { Type("\n"); }, {{1, 1, 2}}},
        {"delete across lines", [&] { selectAndDelete(0, 2, 3, 1); }, {{0, 4, 1}}},
        {"undo the deletion", [&] { editor_->Undo(); }, {{0, 1, 4}}},
        {"redo it", [&] { editor_->Redo(); }, {{0, 4, 1}}},
        {"append", [&] { editor_->AppendLine("four\nfive"); }, {{2, 0, 2}}},
        {"type over a selection",
         [&] {
             GtkTextBuffer* buffer = gtk_text_view_get_buffer(view_);
             GtkTextIter from;
             GtkTextIter to;
             gtk_text_buffer_get_iter_at_line_offset(buffer, &from, 1, 0);
             gtk_text_buffer_get_iter_at_line_offset(buffer, &to, 3, 2);
             gtk_text_buffer_select_range(buffer, &from, &to);
             Type("x");
         },
         {{1, 3, 1}, {1, 1, 1}}},
        {"clear", [&] { editor_->Clear(); }, {{0, 2, 0}}},
        {"type into no lines", [&] { Type("a"); }, {{0, 0, 1}}},
        {"delete the only line", [&] { selectAndDelete(0, 0, 0, 1); }, {{0, 1, 0}}},
        {"a change by other code",
         [&] {
             GtkTextBuffer* buffer = gtk_text_view_get_buffer(view_);
             gtk_text_buffer_set_text(buffer, "p\nq", -1);
         },
         {{0, 0, 2}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        edits.clear();
        step.act();
        // Each step must report exactly its expected edits, and the copy must then equal the
        // editor's lines.
        EXPECT_EQ(edits, step.edits);
        EXPECT_EQ(copy, AllLines());
    }
}

TEST_F(TextEditorTest, LineMarksAreDrawnInTheFoldingColumnOnly) {
    editor_->LoadLines({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"});
    // Line 9 shows the number 10: two digits, which end farther from the folding column.
    editor_->SetFoldingMarks([](int line) -> std::optional<Rgb> {
        return line == 9 ? std::optional<Rgb>(Rgb{1.0, 0.0, 0.0}) : std::nullopt;
    });
    gtktest::Flush();
    const auto widths = editor_->GutterWidths();
    // Total minus half the folding width, then one more pixel in, lands in the middle of the
    // folding column at the gutter's right end.
    const int foldingMiddle = widths.Total() - widths.folding / 2 - 1;
    int x = 0;
    int markedY = 0;
    int otherY = 0;
    LinePoint(9, GTK_TEXT_WINDOW_LEFT, &x, &markedY);
    LinePoint(8, GTK_TEXT_WINDOW_LEFT, &x, &otherY);
    // Rgb{1, 0, 0} must come out as pure red, 0xff0000.
    EXPECT_EQ(PixelAt(GTK_TEXT_WINDOW_LEFT, foldingMiddle, markedY), 0xff0000u);
    EXPECT_EQ(PixelAt(GTK_TEXT_WINDOW_LEFT, foldingMiddle, otherY),
              PixelAt(GTK_TEXT_WINDOW_LEFT, 1, otherY));
    // Nothing of the mark reaches the change bar or the separator, left of the folding column.
    const int barLeft = widths.bookmarks + widths.numbers;
    const int barsWidth = widths.changeBar + widths.separator;
    // An 8-pixel-high strip around the middle of each line must show the same colours in the bar
    // and separator columns.
    EXPECT_EQ(ColoursIn(GTK_TEXT_WINDOW_LEFT, barLeft, markedY - 4, barsWidth, 8),
              ColoursIn(GTK_TEXT_WINDOW_LEFT, barLeft, otherY - 4, barsWidth, 8));
}

}  // namespace
}  // namespace gtkpp
