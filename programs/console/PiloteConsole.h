// The program's test seam, on only when QUORLIN_PILOTE_CONSOLE is set: the
// harness that runs the console offscreen writes its commands on the
// program's standard input, one a line, and reads "ok" (or "erreur …") for
// each on its standard output:
//   capture <file>   the main window painted into a PNG file
//   arbre <file>     the main window's control tree, as text
//   etat <file>      the main window's caption and size, its entity locked
//                    or not, the forms shown
//   boites <file>    the message boxes answered so far, one block each
//   saisir <form>/<control> <text>   the control's text set, as typed
//   cliquer <form>/<control>         the control clicked (answered first:
//                                    the window it opens runs the next ones)
//     <form>: a shown form's class or name, or "principale"
//   arbrefiche <form> <file>         that form's control tree, as text
//   menu <caption>/<caption>/...     the main menu's item clicked, once
//                                    shown and enabled (answered first)
//   onglet <caption>                 the main window's page tab clicked,
//                                    once shown and enabled (answered first)
//   quitter          the main window closed, as by its user
//   crochets <file>  the program-wide hooks of the pages, "<name> oui|non"
//   crochetsobjets <file>  the hooks of the pages and windows alive now,
//                    "<class> <hook> oui|non"
//   ecran <file>     what the screen shows of the console: the forms shown
//                    (the top one first) with their controls in screen
//                    pixels, inactive, focused and checked ones marked, the
//                    width a one-line caption needs in its control and a
//                    list title's words' width ("legende:<pixels>"), a list's
//                    cells with what they show, a page control's tabs
//                    ("onglet <page>"), the menus open with their
//                    lines, the control with the focus; a password
//                    field's text as one "*" a character, never itself
// Each file is written anew, its owner's alone (0600), a link left at its
// name replaced, never followed.
// With QUORLIN_PILOTE_CONSOLE=lecture the seam only reads: no box is
// answered, and the commands that act (saisir, cliquer, menu, onglet,
// reseau, quitter) are refused; the console is then driven from outside.
// QUORLIN_ECRAN_PROGRAMMES_LANCES=<file>, beside QUORLIN_PILOTE_CONSOLE, is
// left to the programs the console starts (its host configuration, run as
// root), which have no seam of their own: each writes there what "ecran"
// would tell of its screen, whenever it changes, and reads nothing.
// QUORLIN_REPONSES_BOITES scripts the answers to the boxes, comma-separated
// ("Yes", "No", "OK", "Cancel", "Fermer", "Echap", "Fermeture"); a box
// left without an answer is closed as by its title bar.
#pragma once

namespace Quorlin {

// Nothing without QUORLIN_PILOTE_CONSOLE.  Call before the application is
// made: the seam starts with the interface's application.
void InstallerPiloteConsole();

} // namespace Quorlin
