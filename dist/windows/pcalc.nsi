; The per-user installer, in Russian as the program is: no administrator, the
; program in the user's own programs folder, a Start-menu entry and an entry
; in the installed programs, whose uninstaller removes all three. Modern UI's
; pages: welcome, the licence, the folder, the progress, and the end, which
; offers to start pcalc. makensis -DVERSION= -DEXE= -DLICENSE= -DREADME=
; -DICON= -DWIZARD= -DOUTFILE= [-DSIGN=], each file dated SOURCE_DATE_EPOCH
; for the same bytes.
Unicode true
; A 64-bit installer for a 64-bit program (and one that wine64 runs).
Target amd64-unicode
RequestExecutionLevel user
; Its pages drawn at the display's scale, not stretched as a bitmap.
ManifestDPIAware true
SetCompressor /SOLID lzma
Name "pcalc"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\pcalc"
BrandingText "pcalc ${VERSION}"
ShowInstDetails nevershow
ShowUninstDetails nevershow

!include MUI2.nsh

; -DSIGN=: the command that signs a file in place (cmake/Windows.cmake), run
; on the uninstaller before it goes in and on the installer once written.
!ifdef SIGN
  !uninstfinalize 'sh "${SIGN}" "%1"'
  !finalize 'sh "${SIGN}" "%1"'
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\io.github.pcalc"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
; The welcome and last pages' picture: pcalc's icon (scripts/windows-icon.py).
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WIZARD}"
; Cancel asks before it quits.
!define MUI_ABORTWARNING
!define MUI_UNABORTWARNING
!define MUI_WELCOMEPAGE_TEXT "Эта программа установит $(^NameDA) ${VERSION} в вашу папку программ. Права администратора для этого не нужны.$\r$\n$\r$\n$_CLICK"
!define MUI_FINISHPAGE_RUN "$INSTDIR\pcalc.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Запустить pcalc"

!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "pcalc"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка pcalc"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "Лицензия MIT"

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "/oname=pcalc.exe" "${EXE}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  File "/oname=README.txt" "${README}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\pcalc.lnk" "$INSTDIR\pcalc.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "pcalc"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "pcalc developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pcalc.exe,0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; What Settings > Apps shows as the size, in KiB: every file of the folder
  ; as installed. Summed here, not by FileFunc's GetSize, which prints an
  ; English line on the progress page.
  StrCpy $0 0
  FindFirst $3 $4 "$INSTDIR\*.*"
  size_next:
    StrCmp $4 "" size_done
    ; A folder (".", "..") is no file of the sum.
    IfFileExists "$INSTDIR\$4\*.*" size_skip
    FileOpen $1 "$INSTDIR\$4" r
    FileSeek $1 0 END $2
    FileClose $1
    IntOp $0 $0 + $2
  size_skip:
    FindNext $3 $4
    Goto size_next
  size_done:
  FindClose $3
  IntOp $0 $0 + 1023
  IntOp $0 $0 / 1024
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\pcalc.lnk"
  Delete "$INSTDIR\pcalc.exe"
  Delete "$INSTDIR\LICENSE.txt"
  Delete "$INSTDIR\README.txt"
  ; Started with _?= it runs from this very file, which stays for its caller.
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ; The folder the installer may have made for it, if nothing else is in it.
  RMDir "$LOCALAPPDATA\Programs"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
