// Loads fixcode's bin.dat into 16-bit words with $readmemb, as a hardware
// simulation loads a memory, and prints every word in binary, one a line, for
// run.sh to compare with the file's own codes. WORDS is the number of codes.
module load;
  parameter WORDS = 1;
  reg [15:0] words [0:WORDS - 1];
  integer i;
  initial begin
    $readmemb("bin.dat", words);
    for (i = 0; i < WORDS; i = i + 1)
      $display("%b", words[i]);
  end
endmodule
