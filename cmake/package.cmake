# The Debian package that `make package` builds with CPack from a Release
# build: everything the install rules put in place, under /usr, with the
# shared libraries the program needs found by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "desk calculator for the terminal: adding tapes and a cheque ledger")
set(CPACK_PACKAGE_DESCRIPTION
"Abacora is a desk-calculation program for one person at a text terminal
of 80 columns by 25 rows. From one menu it offers three tools:
 - a recall adder: an adding machine that keeps every figure on a tape of
   up to 1000 lines, with subtotals, a final total, a checking pass that
   corrects figures and a printout of the tape;
 - a six-column adder: a sheet of six columns of figures with totals and
   subtotals, printed by copying the screen;
 - a bank statement reconciliation: a ledger of cheques and credits with a
   running balance, kept in .DAT files in the current directory.
Everything is done from the keyboard. Printouts go to a printer device, a
file or a print command.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Abacora developers <abacora@example.org>")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sound library is loaded at the first tone rather than linked, so
# dpkg-shlibdeps never names it; without it the program is whole and its
# tones silent, so it is recommended, not depended on.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libasound2)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
