// SPDX-License-Identifier: GPL-3.0-or-later
// Scaling of the whole layout to the screen's resolution after creation.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <ostream>
#include <string>

#include "main_window_fixture.h"

namespace gtkpp {

// Lets gtest print Bounds in failure messages instead of raw bytes.
void PrintTo(const Bounds& b, std::ostream* out) {
    *out << b.left << ", " << b.top << ", " << b.width << " x " << b.height;
}

// Declared in gtkpp beside Bounds, so that argument-dependent lookup finds it inside EXPECT_EQ.
bool operator==(const Bounds& a, const Bounds& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

}  // namespace gtkpp

namespace {

// The font a widget draws its text in, as "Family 12px" (or "pt" for a size in points).
std::string DrawnFont(const PangoFontDescription* font) {
    const bool pixels = pango_font_description_get_size_is_absolute(font);
    // Pango stores the size in 1/PANGO_SCALE units, so the division gives whole pixels or points
    // and drops any fraction.
    return std::string(pango_font_description_get_family(font)) + " " +
           std::to_string(pango_font_description_get_size(font) / PANGO_SCALE) +
           (pixels ? "px" : "pt");
}

// Reads the font from the widget's GTK 2 style, which is the one it is drawn with.
std::string DrawnFont(GtkWidget* widget) {
    return DrawnFont(gtk_widget_get_style(widget)->font_desc);
}

class ScalingTest : public MainWindowTest {
  protected:
    // Left empty so that each test sets the resolution itself before opening the window through
    // OpenAt.
    void SetUp() override {}

    // The text-showing widgets inside the controls, against the font they must draw in. A
    // field not yet placed in a window draws nothing, but GTK measures text with it: in the
    // window's font, no other font has to be loaded while the window is built.
    void ExpectDrawnFonts(const std::string& uiFont, const std::string& logFont) {
        // The spot log's control is a container, and the text view that draws the log is its
        // child.
        GtkWidget* log = gtk_bin_get_child(GTK_BIN(frm->SynEdit2.Handle()));
        // Sinking the floating reference keeps the parentless entry alive while it is measured. It
        // is destroyed and the reference dropped after the checks.
        GtkWidget* unplaced = g_object_ref_sink(gtk_entry_new());
        const struct {
            const char* what;
            GtkWidget* widget;
            std::string font;
        } cases[] = {
            {"label", frm->Label2.Handle(), uiFont},
            {"spin field", frm->SpinEdit2.Handle(), uiFont},
            {"drop-down list's field", gtk_bin_get_child(GTK_BIN(frm->cbBand.Handle())), uiFont},
            {"button caption", gtk_bin_get_child(GTK_BIN(frm->Button2.Handle())), uiFont},
            {"labelled edit", frm->leQRA.Handle(), uiFont},
            {"spot log", log, logFont},
            {"field not yet in a window", unplaced, uiFont},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(DrawnFont(c.widget), c.font) << c.what;
        }
        gtk_widget_destroy(unplaced);
        g_object_unref(unplaced);
    }
    void OpenAt(int dpi) {
        SetScreenDpi(dpi);
        // Stops the test at once if GTK's screen resolution did not follow the setting, since
        // every expected size depends on it.
        ASSERT_EQ(gdk_screen_get_resolution(gdk_screen_get_default()), dpi);
        Open();
    }
};

// These are the layout's design values, unscaled; the 144 dpi test expects each of them times 1.5.
TEST_F(ScalingTest, At96DpiEverythingHasItsDesignSize) {
    OpenAt(96);
    const gtkpp::Bounds spin = frm->SpinEdit2.GetBounds();
    EXPECT_EQ(spin.left, 191);
    EXPECT_EQ(spin.top, 82);
    EXPECT_EQ(spin.width, 60);
    EXPECT_EQ(spin.height, 33);
    EXPECT_EQ(frm->SpinEdit2.FontPixels(), 12);
    EXPECT_EQ(frm->SynEdit2.FontPixels(), 16);
    ExpectDrawnFonts("Sans 12px", "Courier New 16px");
}

// The first item of a drop-down list's menu, which GTK sizes before the item joins the menu.
GtkWidget* FirstListItemText(GtkWidget* combo) {
    // GTK owns this list, so it is not freed here. It is empty until a menu has been attached to
    // the combo.
    GList* menus = gtk_menu_get_for_attach_widget(combo);
    if (!menus) {
        return nullptr;
    }
    // Only the first menu and its first item are looked at. The children list is a new list and
    // must be freed.
    GList* items = gtk_container_get_children(GTK_CONTAINER(menus->data));
    GtkWidget* text = items ? gtk_bin_get_child(GTK_BIN(items->data)) : nullptr;
    g_list_free(items);
    return text;
}

TEST_F(ScalingTest, OtherWindowsKeepTheThemeFont) {
    OpenAt(96);
    gchar* themeFontName = nullptr;
    g_object_get(gtk_settings_get_default(), "gtk-font-name", &themeFontName, nullptr);
    PangoFontDescription* theme = pango_font_description_from_string(themeFontName);
    g_free(themeFontName);
    const std::string themeFont = DrawnFont(theme);
    pango_font_description_free(theme);
    // If the theme already used the window's font, a later window drawing in it would prove
    // nothing.
    ASSERT_NE(themeFont, "Sans 12px") << "the test needs a theme font unlike the window's";

    // A new top-level window with one label, opened after the main window, must not take on the
    // main window's scaled font.
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* label = gtk_label_new("x");
    gtk_container_add(GTK_CONTAINER(window), label);
    gtk_widget_show_all(window);
    gtktest::Flush();
    const struct {
        const char* what;
        GtkWidget* widget;
    } cases[] = {
        {"a window opened later", label},
        {"a drop-down list's items", FirstListItemText(frm->cbBand.Handle())},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.widget, nullptr) << c.what;
        EXPECT_EQ(DrawnFont(c.widget), themeFont) << c.what;
    }
    gtk_widget_destroy(window);
}

// Opening at 144 and then again at 96 shows that each new window takes its fonts from the
// resolution at its own opening, with nothing kept from the one before.
TEST_F(ScalingTest, AWindowOpenedAgainAtAnotherResolutionTakesItsFonts) {
    OpenAt(96);
    Close();
    OpenAt(144);
    ExpectDrawnFonts("Sans 18px", "Courier New 24px");
    Close();
    OpenAt(96);
    ExpectDrawnFonts("Sans 12px", "Courier New 16px");
}

TEST_F(ScalingTest, AResolutionJustShortOf96DpiKeepsTheDesignSize) {
    // What GTK works out from a screen's size in millimetres when the desktop
    // states no Xft.dpi.
    g_object_set(gtk_settings_get_default(), "gtk-xft-dpi", static_cast<int>(95.9 * 1024), nullptr);
    // 95.9 * 1024 truncates to 98201, just under 96 dpi. The window still opens at 831 by 640 with
    // 12 px fonts, the same as at 96.
    Open();
    int width = 0;
    int height = 0;
    frm->Window.ClientSize(width, height);
    EXPECT_EQ(width, 831);
    EXPECT_EQ(height, 640);
    EXPECT_EQ(frm->SpinEdit2.FontPixels(), 12);
}

// The factor is 144/96 = 1.5 and halves round up. So 831 x 640 becomes 1247 x 960, and the spin
// field at 191, 82, 60 x 33 becomes 287, 123, 90 x 50.
TEST_F(ScalingTest, At144DpiEverythingIsOneAndAHalfTimesLarger) {
    OpenAt(144);
    int width = 0;
    int height = 0;
    frm->Window.ClientSize(width, height);
    EXPECT_EQ(width, 1247);
    EXPECT_EQ(height, 960);

    const gtkpp::Bounds spin = frm->SpinEdit2.GetBounds();
    EXPECT_EQ(spin.left, 287);
    EXPECT_EQ(spin.top, 123);
    EXPECT_EQ(spin.width, 90);
    EXPECT_EQ(spin.height, 50);
    const gtkpp::Bounds log = frm->SynEdit2.GetBounds();
    EXPECT_EQ(log.left, 17);
    EXPECT_EQ(log.top, 381);
    EXPECT_EQ(log.width, 1221);
    EXPECT_EQ(log.height, 567);
    // Fonts scale too: 12 px becomes 18, and the log's 16 px becomes 24.
    EXPECT_EQ(frm->SpinEdit2.FontPixels(), 18);
    EXPECT_EQ(frm->SynEdit2.FontPixels(), 24);
    EXPECT_EQ(frm->Label1.FontPixels(), 18);
    ExpectDrawnFonts("Sans 18px", "Courier New 24px");

    // The picture controls move and grow; the images keep their size.
    const gtkpp::Bounds yes = frm->ImJa.GetBounds();
    // At 96 dpi the picture control is 100 x 90 at 700, 8, the same size as its image. Here the
    // control is 150 x 135 while the pixbuf stays 100 x 90.
    EXPECT_EQ(yes.left, 1050);
    EXPECT_EQ(yes.top, 12);
    EXPECT_EQ(yes.width, 150);
    EXPECT_EQ(yes.height, 135);
    GdkPixbuf* image = gtk_image_get_pixbuf(GTK_IMAGE(frm->ImJa.Handle()));
    EXPECT_EQ(gdk_pixbuf_get_width(image), 100);
    EXPECT_EQ(gdk_pixbuf_get_height(image), 90);
}

// Where a labelled edit's caption sits: the label GTK links to the edit.
gtkpp::Bounds CaptionBounds(const gtkpp::LabeledEdit& edit) {
    // GTK returns a new list of the labels that name this edit as their mnemonic target. The list
    // is freed but the labels are not, as they are not individually referenced.
    GList* labels = gtk_widget_list_mnemonic_labels(edit.Handle());
    GtkWidget* label = labels ? GTK_WIDGET(labels->data) : nullptr;
    g_list_free(labels);
    if (!label) {
        ADD_FAILURE() << "no caption for " << gtk_widget_get_name(edit.Handle());
        return {};
    }
    gtkpp::Bounds bounds;
    // The position comes from the x and y child properties of the label's parent container; the
    // size is the size request, not the allocation.
    gtk_container_child_get(GTK_CONTAINER(gtk_widget_get_parent(label)), label, "x", &bounds.left,
                            "y", &bounds.top, nullptr);
    gtk_widget_get_size_request(label, &bounds.width, &bounds.height);
    return bounds;
}

// Where GTK draws a picture's image in the window, and its size: the control's
// place, moved by the padding and by the alignment's share of the room the
// image leaves free.
gtkpp::Bounds DrawnImage(const gtkpp::Picture& picture) {
    const gtkpp::Bounds control = picture.GetBounds();
    GdkPixbuf* image = gtk_image_get_pixbuf(GTK_IMAGE(picture.Handle()));
    const int width = gdk_pixbuf_get_width(image);
    const int height = gdk_pixbuf_get_height(image);
    gfloat xalign = 0;
    gfloat yalign = 0;
    gint xpad = 0;
    gint ypad = 0;
    gtk_misc_get_alignment(GTK_MISC(picture.Handle()), &xalign, &yalign);
    gtk_misc_get_padding(GTK_MISC(picture.Handle()), &xpad, &ypad);
    // Alignment shares out the room that the image leaves free inside the padded control. At 144
    // dpi the control is 150 wide and the image 100, so 50 px are shared; with xalign 0 and no
    // padding, the image starts at the control's left, 1050.
    const int left =
        control.left + xpad + static_cast<int>((control.width - 2 * xpad - width) * xalign);
    const int top =
        control.top + ypad + static_cast<int>((control.height - 2 * ypad - height) * yalign);
    return {left, top, width, height};
}

struct GeometryCase {
    int dpi;
    const char* what;
    // A plain function pointer, which the captureless lambdas in the table convert to.
    gtkpp::Bounds (*measure)(const TfrmMain&);
    gtkpp::Bounds expected;
};

// Cases are grouped by resolution, so the window is reopened only where the resolution changes.
TEST_F(ScalingTest, CaptionsSitAboveTheirEditsAndImagesAtTheTopLeftOfTheirControls) {
    const GeometryCase cases[] = {
        {96,
         "caption of leSpotterCS",
         [](const TfrmMain& f) { return CaptionBounds(f.leSpotterCS); },
         {11, 192, 113, 15}},
        {96,
         "caption of leQRA",
         [](const TfrmMain& f) { return CaptionBounds(f.leQRA); },
         {721, 192, 104, 15}},
        {96,
         "image of ImJa",
         [](const TfrmMain& f) { return DrawnImage(f.ImJa); },
         {700, 8, 100, 90}},
        {96,
         "image of ImNei",
         [](const TfrmMain& f) { return DrawnImage(f.ImNei); },
         {700, 8, 100, 90}},
        {144,
         "caption of leSpotterCS",
         [](const TfrmMain& f) { return CaptionBounds(f.leSpotterCS); },
         {17, 288, 170, 23}},
        {144,
         "caption of leQRA",
         [](const TfrmMain& f) { return CaptionBounds(f.leQRA); },
         {1082, 288, 156, 23}},
        {144,
         "image of ImJa",
         [](const TfrmMain& f) { return DrawnImage(f.ImJa); },
         {1050, 12, 100, 90}},
        {144,
         "image of ImKanskje",
         [](const TfrmMain& f) { return DrawnImage(f.ImKanskje); },
         {1050, 12, 100, 90}},
    };
    // 0 matches no case, so the first case always opens the window; the Close before it resets an
    // app that is still empty.
    int openAt = 0;
    for (const auto& c : cases) {
        if (c.dpi != openAt) {
            Close();
            OpenAt(c.dpi);
            openAt = c.dpi;
        }
        // Compares with the operator== above and prints with PrintTo on failure.
        EXPECT_EQ(c.measure(*frm), c.expected) << c.what << " at " << c.dpi << " dpi";
    }
}

}  // namespace

// A screen of its own at 144 pixels per inch, on an X server started for the test, for which
// GTK has made no settings yet: as when the program starts.
class FreshScreenAt144Dpi : public testing::Test {
  protected:
    // Starts Xvfb as a child at 144 dpi and makes its display GDK's default. The program's window
    // then opens on a screen whose resolution comes from the server, not from a gtk-xft-dpi
    // setting.
    void SetUp() override {
        // With -displayfd 1, the server picks a free display and writes its number to its standard
        // output.
        gchar* argv[] = {const_cast<gchar*>("Xvfb"),
                         const_cast<gchar*>("-displayfd"),
                         const_cast<gchar*>("1"),
                         const_cast<gchar*>("-screen"),
                         const_cast<gchar*>("0"),
                         const_cast<gchar*>("1600x1200x24"),
                         const_cast<gchar*>("-dpi"),
                         const_cast<gchar*>("144"),
                         const_cast<gchar*>("-nolisten"),
                         const_cast<gchar*>("tcp"),
                         nullptr};
        int out = -1;
        // G_SPAWN_SEARCH_PATH finds Xvfb on PATH. The child's pid goes to server_ and its standard
        // output to the pipe out.
        ASSERT_TRUE(g_spawn_async_with_pipes(nullptr, argv, nullptr, G_SPAWN_SEARCH_PATH, nullptr,
                                             nullptr, &server_, nullptr, &out, nullptr, nullptr));
        // The server writes its display number once it accepts clients.
        std::string number;
        char c = 0;
        // Reads one byte at a time up to the newline. If the stream ends first, as when the server
        // exits, number stays empty.
        while (read(out, &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(out);
        // An empty number means the server never became ready, and ASSERT ends SetUp before any
        // display is opened.
        ASSERT_FALSE(number.empty());
        display_ = gdk_display_open((":" + number).c_str());
        ASSERT_NE(display_, nullptr);
        // The previous default is kept so that TearDown can restore it before closing this
        // display.
        previous_ = gdk_display_get_default();
        gdk_display_manager_set_default_display(gdk_display_manager_get(), display_);
    }

    void TearDown() override {
        // The app and its windows go first, while their display is still open.
        frm = nullptr;
        app.reset();
        if (display_) {
            gdk_display_manager_set_default_display(gdk_display_manager_get(), previous_);
            gdk_display_close(display_);
        }
        // The guard means a SetUp that failed before spawning stops nothing. waitpid reaps the
        // child so that no zombie process stays.
        if (server_ > 0) {
            kill(server_, SIGTERM);
            waitpid(server_, nullptr, 0);
        }
    }

    // 0 means no server was started.
    GPid server_ = 0;
    GdkDisplay* display_ = nullptr;
    GdkDisplay* previous_ = nullptr;
    std::unique_ptr<LinkwiseApp> app;
    TfrmMain* frm = nullptr;
};

// Nothing here sets gtk-xft-dpi, so the 18 px and 24 px fonts, one and a half times the design
// sizes, must come from the server's 144 dpi alone.
TEST_F(FreshScreenAt144Dpi, TheControlsDrawInFontsScaledToIt) {
    app = std::make_unique<LinkwiseApp>();
    frm = &app->Main();
    frm->Show();
    gtktest::Flush();
    EXPECT_EQ(frm->SpinEdit2.FontPixels(), 18);
    EXPECT_EQ(DrawnFont(frm->Label2.Handle()), "Sans 18px");
    EXPECT_EQ(DrawnFont(frm->SpinEdit2.Handle()), "Sans 18px");
    EXPECT_EQ(DrawnFont(gtk_bin_get_child(GTK_BIN(frm->SynEdit2.Handle()))), "Courier New 24px");
}
