; Installer of one language's plug-in. scripts/package defines on the command line:
;   KORVO_LANG       language code (sl_SI)
;   KORVO_LANG_NAME  language name shown to the user (Slovenian)
;   KORVO_PLUGIN     plug-in library name without extension (KorvoQASpellerH_sl_SI)
;   KORVO_DICT       dictionary base name (sl_SI)
;   KORVO_VERSION    version (1.0.0); KORVO_VERSION4 the same with four parts (1.0.0.0)
;   KORVO_STAGE      folder holding the zip's content; KORVO_SIZE_KB its size in KiB
;   KORVO_OUTFILE    installer file to write
;
; Per user, without administrator rights: everything goes into the plug-in folder the user picks
; and the user's own registry hive. The files land in that folder itself (the host loads plug-ins
; from there); README, licences and the uninstaller go into a subfolder named for the plug-in, so
; that nothing clashes with the host's other plug-ins.

Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "FileFunc.nsh"
!include "WordFunc.nsh"

!define PRODUCT "Korvo QA Spell Checker (${KORVO_LANG_NAME})"
!define APPKEY "Software\Norvik\KorvoQASpeller\${KORVO_LANG}"
!define UNINSTKEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${KORVO_PLUGIN}"
!define DOCDIR "${KORVO_PLUGIN}"

Name "${PRODUCT} ${KORVO_VERSION}"
OutFile "${KORVO_OUTFILE}"
; A new installation defaults to a folder of the user's own; an installed one is upgraded where it
; is, unless the user picks another folder.
InstallDir "$LOCALAPPDATA\Korvo\Plugins"
InstallDirRegKey HKCU "${APPKEY}" "InstallDir"
BrandingText "Norvik"

VIProductVersion "${KORVO_VERSION4}"
VIFileVersion "${KORVO_VERSION4}"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "CompanyName" "Norvik"
VIAddVersionKey "FileDescription" "${PRODUCT} setup"
VIAddVersionKey "FileVersion" "${KORVO_VERSION}"
VIAddVersionKey "ProductVersion" "${KORVO_VERSION}"
VIAddVersionKey "LegalCopyright" "Copyright (C) 2026 Norvik"

Var PreviousDir
Var PreviousVersion
Var CreatedRoot

!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "This installs the ${KORVO_LANG_NAME} spell checker ${KORVO_VERSION} for Korvo.$\r$\n$\r$\nClose Korvo before you continue: a loaded plug-in cannot be replaced."
!insertmacro MUI_PAGE_WELCOME
!define MUI_PAGE_HEADER_TEXT "Read me"
!define MUI_PAGE_HEADER_SUBTEXT "What the spell checker installs, where it keeps your settings, and its licences."
!define MUI_LICENSEPAGE_TEXT_TOP "The same text is installed as README.txt."
!define MUI_LICENSEPAGE_TEXT_BOTTOM "Click Next to choose Korvo's plug-in folder."
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!insertmacro MUI_PAGE_LICENSE "${KORVO_STAGE}\README.txt"
!define MUI_DIRECTORYPAGE_TEXT_TOP "Choose Korvo's plug-in folder. The spell checker's four files go into this folder; it needs no administrator rights when the folder is your own."
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "Korvo's plug-in folder"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; Removes this plug-in's files from a plug-in folder. The spelling library is shared by the
; plug-ins of all languages in one folder: it goes only with the last of them.
!macro RemovePluginFiles un
Function ${un}RemovePluginFiles
  Exch $0
  Push $1
  Push $2
  Delete "$0\${KORVO_PLUGIN}.dll"
  Delete "$0\${KORVO_DICT}.aff"
  Delete "$0\${KORVO_DICT}.dic"
  FindFirst $1 $2 "$0\KorvoQASpellerH_*.dll"
  ${If} $2 == ""
    Delete "$0\hunspelldll.dll"
  ${EndIf}
  FindClose $1
  RMDir /r "$0\${DOCDIR}"
  Pop $2
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro RemovePluginFiles ""
!insertmacro RemovePluginFiles "un."

; Takes away the empty folders from a plug-in folder up to the uppermost one the installation
; created (stack: folder, then that uppermost folder; an empty one means it created none).
!macro RemoveCreatedFolders un
Function ${un}RemoveCreatedFolders
  Exch $0
  Exch
  Exch $1
  ${If} $1 != ""
    ${Do}
      RMDir "$0"
      ${If} $0 == $1
        ${Break}
      ${EndIf}
      StrLen $2 $1
      StrCpy $3 $0 $2
      ${If} $3 != $1
        ${Break}
      ${EndIf}
      ${GetParent} $0 $0
    ${LoopUntil} $0 == ""
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro RemoveCreatedFolders ""
!insertmacro RemoveCreatedFolders "un."

Function .onInit
  ReadRegStr $PreviousDir HKCU "${APPKEY}" "InstallDir"
  ReadRegStr $PreviousVersion HKCU "${APPKEY}" "Version"
  ReadRegStr $CreatedRoot HKCU "${APPKEY}" "CreatedRoot"
  ; An older installer never replaces a newer plug-in unasked (and never when silent).
  ${If} $PreviousVersion != ""
    ${VersionCompare} "$PreviousVersion" "${KORVO_VERSION}" $0
    ${If} $0 == 1
      MessageBox MB_YESNO|MB_ICONQUESTION "Version $PreviousVersion of the spell checker is installed, which is newer than ${KORVO_VERSION}. Replace it with the older version?" /SD IDNO IDYES keep
      SetErrorLevel 2
      Quit
      keep:
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Spell checker" SecMain
  SectionIn RO
  SetOverwrite on
  ; The uppermost folder this installation creates, so that uninstalling can take away what it
  ; made and nothing more. An upgrade in the same folder keeps what the first installation made.
  ${If} $INSTDIR != $PreviousDir
    StrCpy $1 "$INSTDIR"
    StrCpy $CreatedRoot ""
    ${Do}
      ${If} $1 == ""
        ${Break}
      ${EndIf}
      ${If} ${FileExists} "$1\*.*"
        ${Break}
      ${EndIf}
      StrCpy $CreatedRoot $1
      ${GetParent} $1 $1
    ${Loop}
  ${EndIf}
  CreateDirectory "$INSTDIR"
  ${IfNot} ${FileExists} "$INSTDIR\*.*"
    MessageBox MB_ICONSTOP "The folder $INSTDIR cannot be created. Choose a folder of your own, or run the installer as an administrator." /SD IDOK
    SetErrorLevel 3
    Quit
  ${EndIf}

  ; A folder the user may not write to (Program Files for a standard user) is refused up front
  ; instead of leaving half a plug-in in it.
  ClearErrors
  FileOpen $0 "$INSTDIR\${KORVO_PLUGIN}.install-check" w
  ${If} ${Errors}
    MessageBox MB_ICONSTOP "You may not write to $INSTDIR. Choose a folder of your own, or run the installer as an administrator." /SD IDOK
    SetErrorLevel 4
    Quit
  ${EndIf}
  FileClose $0
  Delete "$INSTDIR\${KORVO_PLUGIN}.install-check"

  ; An upgrade into another folder takes the old copy away, so the host never loads two.
  ${If} $PreviousDir != ""
  ${AndIf} $PreviousDir != $INSTDIR
  ${AndIf} ${FileExists} "$PreviousDir\${KORVO_PLUGIN}.dll"
    Push $PreviousDir
    Call RemovePluginFiles
    ReadRegStr $1 HKCU "${APPKEY}" "CreatedRoot"
    Push $1
    Push $PreviousDir
    Call RemoveCreatedFolders
  ${EndIf}

  SetOutPath "$INSTDIR"
  File "${KORVO_STAGE}\${KORVO_PLUGIN}.dll"
  File "${KORVO_STAGE}\hunspelldll.dll"
  File "${KORVO_STAGE}\${KORVO_DICT}.aff"
  File "${KORVO_STAGE}\${KORVO_DICT}.dic"
  ; An older version's documents go; this version's come.
  RMDir /r "$INSTDIR\${DOCDIR}"
  SetOutPath "$INSTDIR\${DOCDIR}"
  File "${KORVO_STAGE}\README.txt"
  File /r "${KORVO_STAGE}\licences"
  WriteUninstaller "$INSTDIR\${DOCDIR}\Uninstall.exe"

  WriteRegStr HKCU "${APPKEY}" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${APPKEY}" "CreatedRoot" "$CreatedRoot"
  WriteRegStr HKCU "${APPKEY}" "Version" "${KORVO_VERSION}"
  WriteRegStr HKCU "${UNINSTKEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTKEY}" "DisplayVersion" "${KORVO_VERSION}"
  WriteRegStr HKCU "${UNINSTKEY}" "Publisher" "Norvik"
  WriteRegStr HKCU "${UNINSTKEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTKEY}" "DisplayIcon" "$INSTDIR\${KORVO_PLUGIN}.dll"
  WriteRegStr HKCU "${UNINSTKEY}" "UninstallString" '"$INSTDIR\${DOCDIR}\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTKEY}" "QuietUninstallString" '"$INSTDIR\${DOCDIR}\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTKEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTKEY}" "NoRepair" 1
  WriteRegDWORD HKCU "${UNINSTKEY}" "EstimatedSize" ${KORVO_SIZE_KB}
SectionEnd

Section "Uninstall"
  ; The uninstaller lives in the plug-in's subfolder of the plug-in folder.
  ReadRegStr $0 HKCU "${APPKEY}" "InstallDir"
  ${If} $0 == ""
    ${GetParent} "$INSTDIR" $0
  ${EndIf}
  ReadRegStr $1 HKCU "${APPKEY}" "CreatedRoot"
  Push $0
  Call un.RemovePluginFiles
  ; Folders go only when the installation made them and nothing else is left in them. The
  ; user's settings and remembered words (in the temporary folder, under Korvo) stay.
  Push $1
  Push $0
  Call un.RemoveCreatedFolders
  DeleteRegKey HKCU "${UNINSTKEY}"
  DeleteRegKey HKCU "${APPKEY}"
  DeleteRegKey /ifempty HKCU "Software\Norvik\KorvoQASpeller"
  DeleteRegKey /ifempty HKCU "Software\Norvik"
SectionEnd
