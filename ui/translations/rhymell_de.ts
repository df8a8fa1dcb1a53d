<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>MainFormLayout</name>
    <message>
        <source>About</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>All Rights Reserved</source>
        <translation>Alle Rechte vorbehalten</translation>
    </message>
    <message>
        <source>Email:</source>
        <translation>E-Mail:</translation>
    </message>
    <message>
        <source>Website:</source>
        <translation>Website:</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Erzeugen</translation>
    </message>
    <message>
        <source>Count:</source>
        <translation>Zahl:</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Kopieren</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>New</source>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Select &amp;All</source>
        <translation>&amp;Alles auswählen</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
    <message>
        <source>General Info</source>
        <translation>Allgemein</translation>
    </message>
    <message>
        <source>Comments</source>
        <translation>Kommentare</translation>
    </message>
    <message>
        <source>Poem Title</source>
        <translation>Gedichttitel</translation>
    </message>
    <message>
        <source>Generate Poem</source>
        <translation>Gedicht erzeugen</translation>
    </message>
</context>
<context>
    <name>Strings</name>
    <message>
        <source>&apos;%s&apos; is not a valid integer value</source>
        <translation>&apos;%s&apos; ist keine gültige ganze Zahl</translation>
    </message>
    <message>
        <source>%d poem version(s) generated so far...</source>
        <translation>Bisher %d Gedichtfassung(en) erzeugt...</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>Version </translation>
    </message>
    <message>
        <source>File contains no version information</source>
        <translation>Die Datei enthält keine Versionsinformationen</translation>
    </message>
    <message>
        <source>System error: %s</source>
        <translation>Systemfehler: %s</translation>
    </message>
    <message>
        <source>Cannot open the help document %s: %s</source>
        <translation>Das Hilfedokument %s lässt sich nicht öffnen: %s</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>Zahl</translation>
    </message>
    <message>
        <source>Count up</source>
        <translation>Zahl erhöhen</translation>
    </message>
    <message>
        <source>Count down</source>
        <translation>Zahl verringern</translation>
    </message>
    <message>
        <source>Poem</source>
        <translation>Gedicht</translation>
    </message>
    <message>
        <source>Progress</source>
        <translation>Fortschritt</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message>
        <source>Program icon</source>
        <translation>Programmsymbol</translation>
    </message>
    <message>
        <source>Minimise</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>rhymell: no display found: neither DISPLAY nor WAYLAND_DISPLAY is set. Start Rhymell on a desktop, or use rhymell-cli to write poems without a window.</source>
        <translation>rhymell: keine Anzeige gefunden: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt. Starten Sie Rhymell auf einem Desktop, oder schreiben Sie Gedichte ohne Fenster mit rhymell-cli.</translation>
    </message>
    <message>
        <source>rhymell: no display found at DISPLAY &apos;%s&apos; or WAYLAND_DISPLAY &apos;%s&apos;. Start Rhymell on a desktop, or use rhymell-cli to write poems without a window.</source>
        <translation>rhymell: keine Anzeige gefunden unter DISPLAY &apos;%s&apos; oder WAYLAND_DISPLAY &apos;%s&apos;. Starten Sie Rhymell auf einem Desktop, oder schreiben Sie Gedichte ohne Fenster mit rhymell-cli.</translation>
    </message>
    <message>
        <source>rhymell: no display found at DISPLAY &apos;%s&apos;; WAYLAND_DISPLAY is not set. Start Rhymell on a desktop, or use rhymell-cli to write poems without a window.</source>
        <translation>rhymell: keine Anzeige gefunden unter DISPLAY &apos;%s&apos;; WAYLAND_DISPLAY ist nicht gesetzt. Starten Sie Rhymell auf einem Desktop, oder schreiben Sie Gedichte ohne Fenster mit rhymell-cli.</translation>
    </message>
    <message>
        <source>rhymell: no display found at WAYLAND_DISPLAY &apos;%s&apos;; DISPLAY is not set. Start Rhymell on a desktop, or use rhymell-cli to write poems without a window.</source>
        <translation>rhymell: keine Anzeige gefunden unter WAYLAND_DISPLAY &apos;%s&apos;; DISPLAY ist nicht gesetzt. Starten Sie Rhymell auf einem Desktop, oder schreiben Sie Gedichte ohne Fenster mit rhymell-cli.</translation>
    </message>
    <message>
        <source>rhymell: the window system set in QT_QPA_PLATFORM (&apos;%s&apos;) cannot start: %s. Unset QT_QPA_PLATFORM, or set it to one that this desktop offers.</source>
        <translation>rhymell: das in QT_QPA_PLATFORM gesetzte Fenstersystem (&apos;%s&apos;) kann nicht starten: %s. Entfernen Sie QT_QPA_PLATFORM, oder setzen Sie es auf eines, das dieser Desktop anbietet.</translation>
    </message>
</context>
</TS>
