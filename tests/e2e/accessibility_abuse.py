print("abuse: todo")
