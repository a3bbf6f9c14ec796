<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>AddApp</name>
    <message>
        <source>&amp;Refresh</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>Active Applications</source>
        <translation>Aktive Anwendungen</translation>
    </message>
    <message>
        <source>Add Application</source>
        <translation>Anwendung hinzufügen</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>EditApp</name>
    <message>
        <source>&amp;Activation Mode</source>
        <translation>&amp;Aktivierungsmodus</translation>
    </message>
    <message>
        <source>&amp;Foreground only</source>
        <translation>&amp;Nur im Vordergrund</translation>
    </message>
    <message>
        <source>&amp;Power Plan</source>
        <translation>&amp;Energiesparplan</translation>
    </message>
    <message>
        <source>Always at &amp;runtime</source>
        <translation>&amp;Immer zur Laufzeit</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Edit Application</source>
        <translation>Anwendung bearbeiten</translation>
    </message>
    <message>
        <source>Green</source>
        <translation>Grün</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;Edit...</source>
        <translation>&amp;Bearbeiten...</translation>
    </message>
    <message>
        <source>&amp;Add...</source>
        <translation>&amp;Hinzufügen...</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>&amp;Setup...</source>
        <translation>&amp;Einstellungen...</translation>
    </message>
    <message>
        <source>&amp;Power Options...</source>
        <translation>Energie&amp;optionen...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Hilfe</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>Bee&amp;nden</translation>
    </message>
    <message>
        <source>Application</source>
        <translation>Anwendung</translation>
    </message>
    <message>
        <source>Level</source>
        <translation>Stufe</translation>
    </message>
    <message>
        <source>Mode</source>
        <translation>Modus</translation>
    </message>
    <message>
        <source>Do you want to delete this application from the list?</source>
        <translation>Möchten Sie den Eintrag für diese Anwendung löschen?</translation>
    </message>
    <message>
        <source>Red</source>
        <translation>Rot</translation>
    </message>
    <message>
        <source>Orange</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>Blue</source>
        <translation>Blau</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>Anzeigen</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimieren</translation>
    </message>
    <message>
        <source>About...</source>
        <translation>Info...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message>
        <source>Kelvaro</source>
        <translation>Kelvaro</translation>
    </message>
    <message>
        <source>Power schemes have been changed.
Please check your setup.</source>
        <translation>Die Energiesparpläne haben sich geändert.
Bitte überprüfen Sie Ihre Einstellungen.</translation>
    </message>
    <message>
        <source>%1 Version %2</source>
        <translation>%1 Version %2</translation>
    </message>
    <message>
        <source>&amp;Update</source>
        <translation>&amp;Aktualisieren</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>A newer version of %1 is available.</source>
        <translation>Eine neuere Version von %1 ist verfügbar.</translation>
    </message>
    <message>
        <source>Do you want to download and install it?</source>
        <translation>Möchten Sie sie herunterladen und installieren?</translation>
    </message>
    <message>
        <source>Your installation is up-to-date.</source>
        <translation>Ihre Installation ist aktuell.</translation>
    </message>
    <message>
        <source>The update check is not available.</source>
        <translation>Die Suche nach Aktualisierungen ist nicht verfügbar.</translation>
    </message>
    <message>
        <source>Copyright © 2024 Ostrafen Engineering.
All rights reserved.</source>
        <translation>Copyright © 2024 Ostrafen Engineering.
Alle Rechte vorbehalten.</translation>
    </message>
    <message>
        <source>System Error

The user's manual
“%1”
failed to open.</source>
        <translation>Systemfehler

Das Benutzerhandbuch
„%1“
konnte nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>System Error

The Windows Power Options failed to open.</source>
        <translation>Systemfehler

Die Windows Energieoptionen konnten nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>System Error

The power settings failed to open.</source>
        <translation>Systemfehler

Die Energieeinstellungen konnten nicht geöffnet werden.</translation>
    </message>
    <message>
        <source>Do you want to exit this application?</source>
        <translation>Möchten Sie diese Anwendung beenden?</translation>
    </message>
    <message>
        <source>Power plans will not be managed anymore.</source>
        <translation>Die Energiesparpläne werden dann nicht mehr verwaltet.</translation>
    </message>
    <message>
        <source>Kelvaro: a power profile was chosen by hand.
Automatic switching resumes when the level changes.</source>
        <translation>Kelvaro: Ein Energieprofil wurde von Hand gewählt.
Die automatische Umschaltung setzt wieder ein, sobald sich die Stufe ändert.</translation>
    </message>
</context>
<context>
    <name>SysSetup</name>
    <message>
        <source>&amp;Active Applications Check</source>
        <translation>&amp;Aktualisierung aktiver Anwendungen</translation>
    </message>
    <message>
        <source>&amp;Icons in Buttons and Menus</source>
        <translation>&amp;Icons in Schaltflächen und Menüs</translation>
    </message>
    <message>
        <source>&amp;Power Plan Associations</source>
        <translation>&amp;Zuordnung der Energiesparpläne</translation>
    </message>
    <message>
        <source>Best Performance
(highest priority)</source>
        <translation>Beste Leistung
(höchste Priorität)</translation>
    </message>
    <message>
        <source>Better Performance
(high priority)</source>
        <translation>Bessere Leistung
(hohe Priorität)</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Classic</source>
        <translation>Klassisch</translation>
    </message>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>Default, mandatory
(lowest priority)</source>
        <translation>Standard, verbindlich
(niedrigste Priorität)</translation>
    </message>
    <message>
        <source>Fast (10 sec)</source>
        <translation>Schnell (10 sec)</translation>
    </message>
    <message>
        <source>Good Performance
(medium priority)</source>
        <translation>Gute Leistung
(mittlere Priorität)</translation>
    </message>
    <message>
        <source>Medium (1 min)</source>
        <translation>Mittel (1 min)</translation>
    </message>
    <message>
        <source>Modern</source>
        <translation>Modern</translation>
    </message>
    <message>
        <source>N/A</source>
        <translation>nicht benutzt</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>AUS</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Setup</source>
        <translation>Einstellungen</translation>
    </message>
    <message>
        <source>Setup of power plans is incomplete.</source>
        <translation>Die Energiesparplaneinstellungen sind unvollständig.</translation>
    </message>
    <message>
        <source>Slow (5 min)</source>
        <translation>Langsam (5 min)</translation>
    </message>
    <message>
        <source>The DEFAULT power plan is mandatory.</source>
        <translation>Der STANDARD Energiesparplan ist Pflicht.</translation>
    </message>
    <message>
        <source>The DEFAULT power plan must be defined
as well as at least ONE of the other plans.</source>
        <translation>Der STANDARD Energiesparplan sowie mindestens EINER
der anderen Energiesparpläne sind Pflicht.</translation>
    </message>
</context>
<context>
    <name>WinDialog</name>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message>
        <source>&amp;Yes</source>
        <translation>&amp;Ja</translation>
    </message>
    <message>
        <source>&amp;No</source>
        <translation>&amp;Nein</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>winfuncs</name>
    <message>
        <source>(recommended)</source>
        <translation>(empfohlen)</translation>
    </message>
    <message>
        <source>Performance</source>
        <translation>Höchstleistung</translation>
    </message>
    <message>
        <source>Balanced</source>
        <translation>Ausbalanciert</translation>
    </message>
    <message>
        <source>Power Saver</source>
        <translation>Energiesparmodus</translation>
    </message>
</context>
</TS>
