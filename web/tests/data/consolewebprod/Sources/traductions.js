// Stand-in of the generated translations.
