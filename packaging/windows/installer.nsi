; The Windows installer. Run by an administrator it installs for all users
; (under Program Files, the shortcuts in every user's Start menu, the entry in
; the machine's list of installed programs); run by anyone else, or with
; /CurrentUser, for the current user alone. /S installs without a window.
; Its texts name the product as «программы «PRODUCT»», declined.
; makensis is given, by package.cmake: VERSION, PRODUCT, COMPANY, LISTS (the
; folder of the generated install.nsh with its lists of files and shortcuts)
; and OUTFILE.
Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel highest
SetCompressor /SOLID lzma

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include ${LISTS}/install.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\chemistry-tests"

; The name as the texts decline it: «Установка программ «…»», «Удаление программ «…»».
Name "программ «${PRODUCT}»"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"
VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=1049 ProductName "${PRODUCT}"
VIAddVersionKey /LANG=1049 CompanyName "${COMPANY}"
VIAddVersionKey /LANG=1049 FileDescription "Установка программ «${PRODUCT}»"
VIAddVersionKey /LANG=1049 FileVersion "${VERSION}"
VIAddVersionKey /LANG=1049 ProductVersion "${VERSION}"
VIAddVersionKey /LANG=1049 LegalCopyright "${COMPANY}"

!define MUI_ICON "${ICON_FILE}"
!define MUI_UNICON "${ICON_FILE}"
!define MUI_DIRECTORYPAGE_TEXT_TOP "Программы «${PRODUCT}» будут установлены в эту папку. Чтобы установить их в другую, нажмите кнопку «Обзор» и выберите её. Нажмите кнопку «Установить», чтобы начать установку."
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_PAGE_HEADER_SUBTEXT "Удаление программ «${PRODUCT}» с этого компьютера."
!define MUI_UNCONFIRMPAGE_TEXT_TOP "Программы «${PRODUCT}» будут удалены с этого компьютера. Ваши собственные тесты останутся на месте. Нажмите кнопку «Удалить», чтобы начать удаление."
!insertmacro MUI_UNPAGE_CONFIRM
!define MUI_INSTFILESPAGE_FINISHHEADER_SUBTEXT "Программы «${PRODUCT}» удалены."
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; All users when the installer runs as an administrator and was not asked
; for the current user alone.
Function .onInit
    UserInfo::GetAccountType
    Pop $0
    ${GetParameters} $1
    ClearErrors
    ${GetOptions} $1 "/CurrentUser" $2
    ${If} $0 == "Admin"
    ${AndIf} ${Errors}
        SetShellVarContext all
        StrCpy $INSTDIR "$PROGRAMFILES64\${PRODUCT}"
    ${Else}
        SetShellVarContext current
        StrCpy $INSTDIR "$LOCALAPPDATA\Programs\${PRODUCT}"
    ${EndIf}
FunctionEnd

Section
    !insertmacro InstallFiles
    !insertmacro CreateShortcuts
    WriteUninstaller "$INSTDIR\uninstall.exe"

    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayName "${PRODUCT}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayVersion "${VERSION}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" Publisher "${COMPANY}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" DisplayIcon "$INSTDIR\${ICON_PROGRAM}"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" InstallLocation "$INSTDIR"
    WriteRegStr SHCTX "${UNINSTALL_KEY}" UninstallString '"$INSTDIR\uninstall.exe"'
    WriteRegStr SHCTX "${UNINSTALL_KEY}" QuietUninstallString '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoModify 1
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" NoRepair 1
    ${GetSize} "$INSTDIR" "/S=0K" $1 $2 $3
    WriteRegDWORD SHCTX "${UNINSTALL_KEY}" EstimatedSize $1
SectionEnd

; Installed for all users when the machine's entry names the uninstaller's
; folder. It removes only the files, folders and shortcuts it installed.
Var AllUsers

Function un.onInit
    ReadRegStr $0 HKLM "${UNINSTALL_KEY}" InstallLocation
    ${If} $0 == $INSTDIR
        StrCpy $AllUsers 1
        SetShellVarContext all
    ${Else}
        StrCpy $AllUsers 0
        SetShellVarContext current
    ${EndIf}
FunctionEnd

Section Uninstall
    !insertmacro RemoveShortcuts
    !insertmacro RemoveFiles
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    ; The user's folder of programs, when nothing else is left in it.
    ${If} $AllUsers == 0
        RMDir "$LOCALAPPDATA\Programs"
    ${EndIf}
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
