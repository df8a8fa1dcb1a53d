// Every text the program's own code writes, one entry per use even where two
// entries share a pattern, so that each can be changed or translated alone.
// Patterns take "%s" (a text, inserted unchanged) and "%d" (a whole number).
//
// The entries the window shows to people are marked for Qt Linguist; the
// marker is only a tag, so this table stays plain C++.
#pragma once

#include <string_view>

#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(context, text) text
#endif

namespace rhymell::strings {

// The translation context of the marked entries.
inline constexpr const char* Context = "Strings";

// Lines of one poem version. The poems keep their words in every language.
inline constexpr std::string_view SNumberLine = "-%d-";
inline constexpr std::string_view SFirstBodyLine = "%s %s";
inline constexpr std::string_view SSecondBodyLine = "%s %s";
inline constexpr std::string_view SThirdBodyLine = "%s %s %s %s %s";
inline constexpr std::string_view SClosingLine = "      %s";

// Lines of a run around its versions.
inline constexpr std::string_view SHeaderTitleLine = "\"%s\"";
inline constexpr std::string_view STrailerLine = "[ %d ] Poem Version(s) Generated";

// The count field's conversion.
inline constexpr std::string_view SInvalidInteger = QT_TRANSLATE_NOOP("Strings", "'%s' is not a valid integer value");

// The status line during a run.
inline constexpr std::string_view SStatusText = QT_TRANSLATE_NOOP("Strings", "%d poem version(s) generated so far...");

// The product header that New writes at the top of the poem area. Like a
// run's lines, it is content that people copy and paste elsewhere: it reads
// the same in every language, as the poems and rhymell-cli's output do.
inline constexpr std::string_view SHeaderProductName = "%s";
inline constexpr std::string_view SHeaderProductVersion = "Version: %s";
inline constexpr std::string_view SHeaderLegalCopyright = "%s";
inline constexpr std::string_view SHeaderCompanyName = "%s";
inline constexpr std::string_view SHeaderRights = "All Rights Reserved";
inline constexpr std::string_view SHeaderEnd = "";

// The About page.
inline constexpr std::string_view SVersionPrefix = QT_TRANSLATE_NOOP("Strings", "Version ");

// What a screen reader calls the controls that show no caption of their own.
inline constexpr std::string_view SCountName = QT_TRANSLATE_NOOP("Strings", "Count");
inline constexpr std::string_view SCountUpName = QT_TRANSLATE_NOOP("Strings", "Count up");
inline constexpr std::string_view SCountDownName = QT_TRANSLATE_NOOP("Strings", "Count down");
inline constexpr std::string_view SPoemName = QT_TRANSLATE_NOOP("Strings", "Poem");
inline constexpr std::string_view SProgressName = QT_TRANSLATE_NOOP("Strings", "Progress");
inline constexpr std::string_view SHelpDocumentName = QT_TRANSLATE_NOOP("Strings", "Help");
inline constexpr std::string_view SProgramIconName = QT_TRANSLATE_NOOP("Strings", "Program icon");

// The buttons of the title bar the window draws itself where the platform
// leaves the frame to the program (Wayland): what a screen reader calls
// them (they show no tool tips).
inline constexpr std::string_view SMinimiseButton = QT_TRANSLATE_NOOP("Strings", "Minimise");
inline constexpr std::string_view SCloseButton = QT_TRANSLATE_NOOP("Strings", "Close");

// The error box's texts for errors that the window meets. A record that is
// there but damaged, and the system's reason for a failure (translated by
// Qt where it can be) after this lead-in.
inline constexpr std::string_view SNoVersionInfo = QT_TRANSLATE_NOOP("Strings", "File contains no version information");
inline constexpr std::string_view SSystemError = QT_TRANSLATE_NOOP("Strings", "System error: %s");

// Where the help document lies, relative to the program's folder.
inline constexpr std::string_view SHelpRelativePath = "help/rhymell.html";

// What the Help page shows when the help document cannot be read.
inline constexpr std::string_view SHelpCannotOpen =
    QT_TRANSLATE_NOOP("Strings", "Cannot open the help document %s: %s");

// The one line the window program ends with when it finds no display: the
// display variables that were tried (one that is not set is said to be so),
// and what to do instead.
inline constexpr std::string_view SNoDisplaySet =
    QT_TRANSLATE_NOOP("Strings",
                      "rhymell: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set. Start Rhymell on a "
                      "desktop, or use rhymell-cli to write poems without a window.");
inline constexpr std::string_view SDisplayUnreachable =
    QT_TRANSLATE_NOOP("Strings",
                      "rhymell: no display found at DISPLAY '%s' or WAYLAND_DISPLAY '%s'. Start Rhymell on a desktop, "
                      "or use rhymell-cli to write poems without a window.");
inline constexpr std::string_view SX11DisplayUnreachable =
    QT_TRANSLATE_NOOP("Strings",
                      "rhymell: no display found at DISPLAY '%s'; WAYLAND_DISPLAY is not set. Start Rhymell on a "
                      "desktop, or use rhymell-cli to write poems without a window.");
inline constexpr std::string_view SWaylandDisplayUnreachable =
    QT_TRANSLATE_NOOP("Strings",
                      "rhymell: no display found at WAYLAND_DISPLAY '%s'; DISPLAY is not set. Start Rhymell on a "
                      "desktop, or use rhymell-cli to write poems without a window.");
// The same end when the display may well be there but the window system
// that QT_QPA_PLATFORM names cannot start: the setting, then Qt's own reason.
inline constexpr std::string_view SPlatformCannotStart =
    QT_TRANSLATE_NOOP("Strings",
                      "rhymell: the window system set in QT_QPA_PLATFORM ('%s') cannot start: %s. Unset "
                      "QT_QPA_PLATFORM, or set it to one that this desktop offers.");

// rhymell-cli --symbols: what one expansion of a symbol is expected to be.
inline constexpr std::string_view SExpectedFinite = "; expected expansions %s, length %s characters";
inline constexpr std::string_view SExpectedEstimate = "; expected expansions %s, length about %s characters";
inline constexpr std::string_view SExpectedInfinite = "; expected size infinite (runaway recursion through %s)";
inline constexpr std::string_view SExpectedDependsOnRun = "; expected size depends on the run (actions set %s)";
inline constexpr std::string_view SExpectedNotWorkedOut = "; expected size not worked out within the work budget";
inline constexpr std::string_view SExpectedFinishChance = "; finishes with probability %s";

// rhymell-cli --grammar --trace --format dot: the labels of a derivation
// tree's nodes (texts come quoted and escaped, as in the text form).
inline constexpr std::string_view SDotExpansion = "expansion %d: %s";
inline constexpr std::string_view SDotRuleChoice = "#%s# rule %d of %d: %s";
inline constexpr std::string_view SDotPushedChoice = "#%s# value %d set by an action";
inline constexpr std::string_view SDotEmptyRules = "#%s# an empty array of rules";
inline constexpr std::string_view SDotNoRules = "#%s# no rules";
inline constexpr std::string_view SDotModifier = ".%s gives %s";
inline constexpr std::string_view SDotTagText = "= %s";
inline constexpr std::string_view SDotSets = "sets %s: %s";
inline constexpr std::string_view SDotNothingToPop = "%s (nothing to pop)";

// The two contact addresses are entries of this table too; they come from
// the build settings and live in strings/Addresses.h.

}  // namespace rhymell::strings
