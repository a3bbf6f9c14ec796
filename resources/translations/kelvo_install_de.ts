<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>ActionPage</name>
    <message>
        <source>Initial Installation</source>
        <translation>Erstinstallation</translation>
    </message>
    <message>
        <source>No previous installation has been detected.
Click “Continue” to install application.</source>
        <translation>Es wurde keine bestehende Installation gefunden.
Klicken Sie „Fortsetzen“, um die Anwendung zu installieren.</translation>
    </message>
    <message>
        <source>Re-Installation</source>
        <translation>Erneute Installation</translation>
    </message>
    <message>
        <source>Version %1 of application is already installed.
Click “Continue” to reinstall application.</source>
        <translation>Version %1 der Anwendung ist bereits installiert.
Klicken Sie „Fortsetzen“, um die Anwendung erneut zu installieren.</translation>
    </message>
    <message>
        <source>Upgrade Installation</source>
        <translation>Aktualisierung der Installation</translation>
    </message>
    <message>
        <source>Application version %1 will be upgraded to version %2.
Click “Continue” to upgrade application.</source>
        <translation>Die Version %1 der Anwendung wird auf Version %2 aktualisiert werden.
Klicken Sie „Fortsetzen“, um die Anwendung zu aktualisieren.</translation>
    </message>
    <message>
        <source>Conflict of Application Versions</source>
        <translation>Anwendungsversionskonflikt</translation>
    </message>
    <message>
        <source>Installed application version %1 is more recent than this version (%2).
Please uninstall this application prior to installing an older version.</source>
        <translation>Die installierte Anwendung Version %1 ist aktueller als diese Version (%2).
Bitte deinstallieren Sie die Anwendung vor Installation einer älteren Version.</translation>
    </message>
    <message>
        <source>Uninstall Process</source>
        <translation>Deinstallation</translation>
    </message>
    <message>
        <source>Click “Continue” to remove application from this computer.</source>
        <translation>Klicken Sie „Fortsetzen“, um die Anwendung
von diesem Computer zu entfernen.</translation>
    </message>
    <message>
        <source>Create / Select Application Folder</source>
        <translation>Anlegen / Auswahl Anwendungsordner</translation>
    </message>
    <message>
        <source>The application program folder does not represent a valid path.</source>
        <translation>Der Pfad für den Anwendungsordner ist ungültig.</translation>
    </message>
    <message>
        <source>Please check your input.</source>
        <translation>Bitte prüfen Sie Ihre Eingabe.</translation>
    </message>
    <message>
        <source>The application program folder is a root folder.</source>
        <translation>Der Anwendungsordner ist ein Hauptverzeichnis.</translation>
    </message>
    <message>
        <source>Installation to a root folder is not supported.</source>
        <translation>Die Installation in ein Hauptverzeichnis wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>The application program folder is not empty.</source>
        <translation>Der Anwendungsordner ist nicht leer.</translation>
    </message>
    <message>
        <source>The application data folder is not empty.</source>
        <translation>Der Datenordner der Anwendung ist nicht leer.</translation>
    </message>
    <message>
        <source>Installation to a folder shared with other applications is not supported.</source>
        <translation>Die Installation in einen Ordner gemeinsam mit anderen Anwendungen wird nicht unterstützt.</translation>
    </message>
    <message>
        <source>Processing...</source>
        <translation>Vorgang in Bearbeitung...</translation>
    </message>
    <message>
        <source>Process completed successfully.</source>
        <translation>Vorgang erfolgreich abgeschlossen.</translation>
    </message>
    <message>
        <source>Process failed, error code (%1)</source>
        <translation>Vorgang ist fehlgeschlagen, Fehlernummer (%1)</translation>
    </message>
    <message>
        <source>Please call support to resolve this issue.</source>
        <translation>Bitte benachrichtigen Sie den Kundendienst, um das Problem zu beseitigen.</translation>
    </message>
    <message>
        <source>It appears that you do not have a PDF viewer application installed
which is a prerequisite to display the user's manual.</source>
        <translation>Es wurde keine installierte Anwendung zum Anzeigen von
PDF Dokumenten gefunden; diese ist jedoch eine Voraussetzung,
um das Benutzerhandbuch anzuzeigen.</translation>
    </message>
    <message>
        <source>User's Manual</source>
        <translation>Benutzerhandbuch</translation>
    </message>
    <message>
        <source>Uninstall</source>
        <translation>Deinstallation</translation>
    </message>
</context>
<context>
    <name>LicensePage</name>
    <message>
        <source>Installation</source>
        <translation>Installation</translation>
    </message>
</context>
<context>
    <name>MyWizard</name>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Zurück</translation>
    </message>
    <message>
        <source>&amp;Next</source>
        <translation>&amp;Weiter</translation>
    </message>
    <message>
        <source>&amp;Continue</source>
        <translation>&amp;Fortsetzen</translation>
    </message>
    <message>
        <source>&amp;Finish</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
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
        <source>Another instance of this installer application is already running!</source>
        <translation>Eine Instanz dieses Installationsprogramm läuft bereits!</translation>
    </message>
    <message>
        <source>The minimum Windows version required to
install this application is Windows Vista!</source>
        <translation>Diese Anwendung kann nur auf Windows Vista oder einer neueren Version installiert werden!</translation>
    </message>
    <message>
        <source>You need administrator rights to run this installer application!</source>
        <translation>Sie benötigen Administratorrechte, um dieses Installationsprogramm auszuführen!</translation>
    </message>
    <message>
        <source>Start it with administrator rights:
%1 %2</source>
        <translation>Starten Sie es mit Administratorrechten:
%1 %2</translation>
    </message>
    <message>
        <source>The %1 application is currently active.
Please exit it, then restart this installer.</source>
        <translation>Die %1 Anwendung läuft zur Zeit.
Bitte beenden Sie sie, bevor Sie dieses Installationsprogramm erneut starten.</translation>
    </message>
    <message>
        <source>Are you sure you want to close the installer?
</source>
        <translation>Sind Sie sicher, dass Sie das Installationsprogramm beenden möchten?</translation>
    </message>
</context>
<context>
    <name>Page1</name>
    <message>
        <source>&amp;Yes, I have read and agreed to the license agreement</source>
        <translation>&amp;Ja, ich habe die Lizenzvereinbarung gelesen und stimme zu</translation>
    </message>
</context>
<context>
    <name>Page2</name>
    <message>
        <source>&amp;Application Program Folder:</source>
        <translation>&amp;Programmordner der Anwendung:</translation>
    </message>
    <message>
        <source>&amp;Browse...</source>
        <translation>&amp;Durchsuchen...</translation>
    </message>
    <message>
        <source>Application Data Folder:</source>
        <translation>Datenordner der Anwendung:</translation>
    </message>
    <message>
        <source>Progress:</source>
        <translation>Fortschritt:</translation>
    </message>
</context>
</TS>
