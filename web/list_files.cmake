# Writes DIR/files.txt: the names of the files in DIR, one a line, for the page to fetch.
file(GLOB names RELATIVE ${DIR} ${DIR}/*)
list(REMOVE_ITEM names files.txt)
list(SORT names)
list(JOIN names "\n" text)
file(WRITE ${DIR}/files.txt "${text}\n")
